// The SDK runtime's lifetime and version check, seen through the SDK call trace of emulated
// runtimes whose descriptions impose a version.
#include "com/orvpylonwrapperbase/pylonlib.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "orvpylonwrapper3x/orvexception.h"

namespace {

constexpr std::int32_t Code(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// A description file and a trace file of the test's own, removed afterwards.
class EmulatedRuntime {
public:
    explicit EmulatedRuntime(const std::string& sdkVersion) {
        const std::string base =
            ::testing::TempDir() + "pylonlib_" + std::to_string(getpid()) + "_" + std::to_string(++s_count);
        m_description = base + ".json";
        m_trace = base + ".trace";
        std::ofstream(m_description) << "{ \"sdkVersion\": \"" << sdkVersion << "\", \"devices\": [] }\n";
        std::remove(m_trace.c_str());
        setenv("ORV_CAMERA_EMULATION", m_description.c_str(), 1);
        setenv("ORV_SDK_TRACE", m_trace.c_str(), 1);
    }
    ~EmulatedRuntime() {
        std::remove(m_description.c_str());
        std::remove(m_trace.c_str());
    }
    EmulatedRuntime(const EmulatedRuntime&) = delete;
    EmulatedRuntime& operator=(const EmulatedRuntime&) = delete;

    std::string TraceText() const {
        std::ifstream in(m_trace);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static inline int s_count = 0;
    std::string m_description;
    std::string m_trace;
};

TEST(PylonLibTest, AcceptsOnlyLaterVersionsOfTheSameMinor) {
    struct Case {
        const char* installed;
        bool accepted;
    } const cases[] = {
        {"3.2.2.3032", true},  {"3.2.2.3033", true},  {"3.2.3.0", true},     {"3.2.65535.65535", true},
        {"3.2.2.68568", true},  // the build counts modulo 65536: 3.2.2.3032
        {"3.2.2.3031", false}, {"3.2.0.5000", false}, {"3.1.9.9999", false}, {"3.3.0.0", false},
        {"4.0.0.0", false},
    };
    for (const Case& c : cases) {
        const EmulatedRuntime runtime(c.installed);
        bool accepted = true;
        try {
            const auto lib = PylonLib::Acquire();
        } catch (const Orvane::COrvException& error) {
            accepted = false;
            EXPECT_EQ(error.GetCode(), Code(0x80436001)) << c.installed;
        }
        EXPECT_EQ(accepted, c.accepted) << c.installed;
        EXPECT_EQ(runtime.TraceText(), "PylonInitialize\nPylonTerminate\n") << c.installed;
    }
}

TEST(PylonLibTest, RefusalNamesBothVersions) {
    const EmulatedRuntime runtime("3.3.0.0");
    try {
        PylonLib::Acquire();
        FAIL() << "3.3.0.0 accepted";
    } catch (const Orvane::COrvException& error) {
        EXPECT_EQ(error.GetArguments(), L"\nArg1: '3.3.0.0'\nArg2: '3.2.2.3032'");
        EXPECT_NE(error.GetMessage().find(L"3.3.0.0"), std::wstring::npos);
        EXPECT_FALSE(error.HasSource());
    }
    const EmulatedRuntime wrapped("3.2.2.65536");
    try {
        PylonLib::Acquire();
        FAIL() << "3.2.2.0 accepted";
    } catch (const Orvane::COrvException& error) {
        EXPECT_EQ(error.GetArguments(), L"\nArg1: '3.2.2.0'\nArg2: '3.2.2.3032'");
    }
}

TEST(PylonLibTest, HoldersShareOneRuntime) {
    const EmulatedRuntime runtime("3.2.2.3032");
    {
        const auto first = PylonLib::Acquire();
        const PylonLibContainer container;
        const auto second = PylonLib::Acquire();
        EXPECT_EQ(first, second);
        EXPECT_EQ(runtime.TraceText(), "PylonInitialize\n");
    }
    EXPECT_EQ(runtime.TraceText(), "PylonInitialize\nPylonTerminate\n");
    const auto again = PylonLib::Acquire();
    EXPECT_EQ(runtime.TraceText(), "PylonInitialize\nPylonTerminate\nPylonInitialize\n");
}

TEST(PylonLibTest, FormatsPackedVersions) {
    EXPECT_EQ(FormatVersion(0x0003000200020BD8ULL), L"3.2.2.3032");
    EXPECT_EQ(FormatVersion(0xFFFF000000000001ULL), L"65535.0.0.1");
}

}  // namespace
