// Without the SDK runtime on PATH (nor beside this program) the runtime object reports the
// missing driver, and finds the runtime at the next acquisition once PATH names its folder.
// A loaded runtime stays loaded, so this runs in a program of its own.
#include "com/orvpylonwrapperbase/pylonlib.h"

#include <gtest/gtest.h>

#include <optional>

#include "orvpylonwrapper3x/orvexception.h"
#include "support/environment.h"
#include "support/searchpath.h"

namespace Orvane::SdkRuntime {
namespace {

TEST(PylonLibMissingRuntimeTest, ReportsTheMissingDriverAndRetries) {
    std::optional<OrvTest::ScopedEnvironmentVariable> path;
    path.emplace("PATH", OrvTest::SystemFoldersOnly());
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            PylonLib::Acquire();
            FAIL() << "the runtime was found";
        } catch (const Orvane::COrvException& error) {
            EXPECT_EQ(error.GetCode(), static_cast<std::int32_t>(0x80436000U));
            EXPECT_EQ(error.GetArguments(), L"\nArg1: '3.2.2.3032'");
            EXPECT_NE(error.GetMessage().find(L"The recommended version of the Basler Pylon driver is 3.2.2.3032."),
                      std::wstring::npos);
            EXPECT_NE(error.GetSource().find(L"ThrowModuleNotFound"), std::wstring::npos);
        }
    }
    path.reset();
    path.emplace("PATH", OrvTest::FolderBeforeSystemFolders(ORV_RUNTIME_FOLDER));
    EXPECT_NE(PylonLib::Acquire(), nullptr);
}

}  // namespace
}  // namespace Orvane::SdkRuntime
