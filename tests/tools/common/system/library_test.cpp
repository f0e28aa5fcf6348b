#include "tools/common/system/library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "orvpylonwrapper3x/orvexception.h"
#include "support/freshprocess.h"
#include "support/testmodules.h"
#include "tools/common/system/dynamiclibrary.h"
#include "tools/common/system/module.h"

namespace Orvane {
namespace {

using OrvTest::TestModuleFile;
using OrvTest::TestModulePath;

constexpr std::int32_t kLoadFailedCode = static_cast<std::int32_t>(0x804361A8U);  // 0x8043 and id 25000

// Only compares the handle with the list and never uses it, so it may be asked about a module that
// is already unloaded.
bool IsLoaded(Platform::ModuleHandle module) {
    const std::vector<Platform::ModuleHandle> modules = Module::GetLoadedModules(true);
    return std::find(modules.begin(), modules.end(), module) != modules.end();
}

TEST(CLibrary, HoldsTheLibraryForItsLifetime) {
    Platform::ModuleHandle module = Platform::kNoModule;
    {
        const CLibrary library(TestModulePath("mfc140enu"));
        module = library.GetHandle();
        EXPECT_EQ(library.GetPath(), TestModulePath("mfc140enu"));
        EXPECT_TRUE(IsLoaded(module));
    }
    EXPECT_FALSE(IsLoaded(module));
}

TEST(CLibrary, LoadsBareNamesWithTheSystemSearchOrder) {
    const CLibrary library(TestModuleFile("mfc140deu"));
    EXPECT_EQ(Module::GetModuleFilename(library.GetHandle()), TestModulePath("mfc140deu"));
}

// The failure message 25000 comes from another module of the application, here the test module.
class LoadFailure : public ::testing::Test {
protected:
    CLibrary m_messages{TestModulePath("orvtest_strings")};
};

// The description keeps %1, and the path appears in the message and the argument list. The source
// is DynamicLibrary::Open, where the load failed, and not the CLibrary constructor that called it.
TEST_F(LoadFailure, RaisesMessage25000WithThePath) {
    const std::wstring path = L"/nonexistent/libcamera.so";
    try {
        const CLibrary library(path);
        FAIL() << "no exception";
    } catch (const COrvException& error) {
        EXPECT_EQ(error.GetCode(), kLoadFailedCode);
        EXPECT_EQ(error.GetDescription(), L"The library %1 could not be loaded.");
        EXPECT_EQ(error.GetMessage(), L"The library " + path + L" could not be loaded.");
        EXPECT_EQ(error.GetArguments(), L"\nArg1: '" + path + L"'");
        EXPECT_NE(error.GetSource().find(L"Function: 'Orvane::DynamicLibrary::Open()'   \nFile: "
                                         L"'tools\\common\\system\\dynamiclibrary'"),
                  std::wstring::npos)
            << error.GetSource();
    }
}

TEST_F(LoadFailure, AnEmptyPathLoadsNothingAndRaisesFromTheConstructor) {
    try {
        const CLibrary library(L"");
        FAIL() << "no exception";
    } catch (const COrvException& error) {
        EXPECT_EQ(error.GetCode(), kLoadFailedCode);
        EXPECT_EQ(error.GetArguments(), L"\nArg1: ''");
        // With an empty path the constructor itself is the source, whereas a path that cannot be
        // loaded names DynamicLibrary::Open.
        EXPECT_NE(
            error.GetSource().find(L"Function: 'CLibrary::CLibrary()'   \nFile: 'tools\\common\\system\\library'"),
            std::wstring::npos)
            << error.GetSource();
    }
}

TEST_F(LoadFailure, UnknownLoadFlagsAreAFailure) {
    EXPECT_THROW(DynamicLibrary::Open(TestModulePath("mfc140enu"), 8), COrvException);
}

TEST(LoadFailureWithoutMessage, RaisesTheNotFoundAssertionNaming25000) {
    // The text of 25000, once found, stays cached: only a new process has never seen it.
    ORV_EXPECT_IN_FRESH_PROCESS([] {
        OrvTest::Mismatches mismatches;
        try {
            const CLibrary library(L"/nonexistent/libcamera.so");
            mismatches.Check(false, "no exception");
        } catch (const COrvException& error) {
            // The code is now that of the failed text lookup, not 0x804361A8 for the load failure.
            mismatches.Equal(static_cast<std::uint32_t>(error.GetCode()), 0x80434343U, "code");
            mismatches.Check(
                error.GetMessage().rfind(L"Resource string 25000 not found for locale 'English_USA.1252'.", 0) == 0,
                "message " + Text::NarrowUtf8(error.GetMessage()));
        }
        return mismatches.GetText();
    });
}

}  // namespace
}  // namespace Orvane
