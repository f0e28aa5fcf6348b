// Run from a folder that holds the wrapper library but not the SDK runtime: detection reports
// the missing driver, and succeeds at the next call once PATH names the runtime's folder.
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include "support/environment.h"
#include "support/searchpath.h"

namespace {

TEST(MissingRuntimeTest, ReportsTheDriverAndFindsItLater) {
    const OrvTest::ScopedEnvironmentVariable emulation("ORV_CAMERA_EMULATION", "default");
    const OrvTest::ScopedEnvironmentVariable path("PATH", OrvTest::SystemFoldersOnly());
    try {
        DetectCamera("");
        FAIL() << "the runtime was found";
    } catch (const Orvane::COrvException& error) {
        EXPECT_EQ(error.GetCode(), static_cast<std::int32_t>(0x80436000U));
        EXPECT_EQ(error.GetArguments(), L"\nArg1: '3.2.2.3032'");
        EXPECT_NE(error.GetMessage().find(L"A component of the driver for the Basler Camera was not found."),
                  std::wstring::npos);
    }
    const OrvTest::ScopedEnvironmentVariable withRuntime("PATH",
                                                         OrvTest::FolderBeforeSystemFolders(ORV_RUNTIME_FOLDER));
    EXPECT_TRUE(DetectCamera(""));
}

}  // namespace
