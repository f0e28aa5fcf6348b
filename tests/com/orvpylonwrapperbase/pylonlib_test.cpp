// The SDK runtime's lifetime and version check, seen through the SDK call trace of emulated
// runtimes whose descriptions impose a version.
#include "com/orvpylonwrapperbase/pylonlib.h"

#include <gtest/gtest.h>

#include <string>

#include "orvpylonwrapper3x/orvexception.h"
#include "support/cameraemulation.h"
#include "support/hresult.h"

namespace Orvane::SdkRuntime {
namespace {

using OrvTest::Hresult;

// An emulated runtime whose description imposes the version, with a trace of its own.
OrvTest::CameraEmulation EmulatedRuntime(const std::string& sdkVersion) {
    // The version goes into the JSON text unescaped, so it must hold no quote or backslash. An
    // empty device list is enough, because these tests only start and stop the runtime.
    return OrvTest::CameraEmulation::WithDescription("{ \"sdkVersion\": \"" + sdkVersion + "\", \"devices\": [] }\n");
}

TEST(PylonLibTest, AcceptsOnlyLaterVersionsOfTheSameMinor) {
    struct Case {
        const char* installed;
        bool accepted;
    } const cases[] = {
        // clang-format off
        {"3.2.2.3032", true},  {"3.2.2.3033", true},  {"3.2.3.0", true},     {"3.2.65535.65535", true},
        {"3.2.2.68568", true},  // the build counts modulo 65536: 3.2.2.3032
        {"3.2.2.3031", false}, {"3.2.0.5000", false}, {"3.1.9.9999", false}, {"3.3.0.0", false},
        {"4.0.0.0", false},
        // clang-format on
    };
    for (const Case& c : cases) {
        const auto runtime = EmulatedRuntime(c.installed);
        bool accepted = true;
        try {
            // The holder dies at the end of the try block, so an accepted runtime is already
            // terminated when the trace is compared below.
            const auto lib = PylonLib::Acquire();
        } catch (const Orvane::COrvException& error) {
            accepted = false;
            EXPECT_EQ(error.GetCode(), Hresult(0x80436001)) << c.installed;
        }
        EXPECT_EQ(accepted, c.accepted) << c.installed;
        // The trace is the same for accepted and refused versions: the version is checked after
        // PylonInitialize, and a refusal must still be balanced by PylonTerminate.
        EXPECT_EQ(runtime.TraceText(), "PylonInitialize\nPylonTerminate\n") << c.installed;
    }
}

TEST(PylonLibTest, RefusalNamesBothVersions) {
    const auto runtime = EmulatedRuntime("3.3.0.0");
    try {
        PylonLib::Acquire();
        FAIL() << "3.3.0.0 accepted";
    } catch (const Orvane::COrvException& error) {
        EXPECT_EQ(error.GetArguments(), L"\nArg1: '3.3.0.0'\nArg2: '3.2.2.3032'");
        EXPECT_NE(error.GetMessage().find(L"3.3.0.0"), std::wstring::npos);
        EXPECT_FALSE(error.HasSource());
    }
    const auto wrapped = EmulatedRuntime("3.2.2.65536");
    try {
        PylonLib::Acquire();
        FAIL() << "3.2.2.0 accepted";
    } catch (const Orvane::COrvException& error) {
        EXPECT_EQ(error.GetArguments(), L"\nArg1: '3.2.2.0'\nArg2: '3.2.2.3032'");
    }
}

TEST(PylonLibTest, HoldersShareOneRuntime) {
    const auto runtime = EmulatedRuntime("3.2.2.3032");
    {
        // Three holders overlap here, one of them inside a container, yet the trace shows one
        // initialisation. Termination follows only when the last of them is gone at the closing
        // brace.
        const auto first = PylonLib::Acquire();
        const PylonLibContainer container;
        const auto second = PylonLib::Acquire();
        EXPECT_EQ(first, second);
        EXPECT_EQ(runtime.TraceText(), "PylonInitialize\n");
    }
    EXPECT_EQ(runtime.TraceText(), "PylonInitialize\nPylonTerminate\n");
    // After the last release the runtime must be initialised afresh, not handed out in its
    // terminated state.
    const auto again = PylonLib::Acquire();
    EXPECT_EQ(runtime.TraceText(), "PylonInitialize\nPylonTerminate\nPylonInitialize\n");
}

TEST(PylonLibTest, FormatsPackedVersions) {
    // Each number takes 16 bits, major first: 0003, 0002, 0002 and 0BD8, which is 3032.
    EXPECT_EQ(FormatVersion(0x0003000200020BD8ULL), L"3.2.2.3032");
    EXPECT_EQ(FormatVersion(0xFFFF000000000001ULL), L"65535.0.0.1");
}

}  // namespace
}  // namespace Orvane::SdkRuntime
