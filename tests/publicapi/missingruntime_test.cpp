// Run from a folder that holds the wrapper library but not the SDK runtime: detection reports
// the missing driver, and succeeds at the next call once PATH names the runtime's folder.
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(MissingRuntimeTest, ReportsTheDriverAndFindsItLater) {
    setenv("ORV_CAMERA_EMULATION", "default", 1);
    setenv("PATH", "/usr/bin:/bin", 1);
    try {
        DetectCamera("");
        FAIL() << "the runtime was found";
    } catch (const Orvane::COrvException& error) {
        EXPECT_EQ(error.GetCode(), static_cast<std::int32_t>(0x80436000U));
        EXPECT_EQ(error.GetArguments(), L"\nArg1: '3.2.2.3032'");
        EXPECT_NE(error.GetMessage().find(L"A component of the driver for the Basler Camera was not found."),
                  std::wstring::npos);
    }
    setenv("PATH", (std::string(ORV_RUNTIME_FOLDER) + ":/usr/bin:/bin").c_str(), 1);
    EXPECT_TRUE(DetectCamera(""));
}

}  // namespace
