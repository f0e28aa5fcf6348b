// orvcam on a GigE Vision camera, Aravis's fake camera (fakecamera.h): a feature outside the
// camera interface read and written by the camera's name, and the user-defined name written,
// then listed and used to find the camera, by separate runs of the tool.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fakecamera.h"

namespace {

constexpr const char* kSerial = "21990008";
constexpr const char* kName = "GigE-Tool";

// One run of the tool with discovery on lo: its standard error joined to its output, then
// "exit <status>".
std::string Orvcam(const std::string& arguments) {
    return GigETest::Output(std::string(ORVCAM_PROGRAM) + " --gige=127.0.0.1 " + arguments + " 2>&1; echo \"exit $?\"");
}

TEST(OrvcamGigETest, TheCamerasOwnFeaturesAndItsNameByTheTool) {
    ORV_REQUIRE_GIGE_PEER();
    GigETest::FakeCamera camera(kSerial, kName);
    ASSERT_TRUE(camera.Start());

    EXPECT_EQ(Orvcam(std::string("get ") + kName + " GevSCPSPacketSize"),
              GigETest::CameraValue("GevSCPSPacketSize") + "\nexit 0\n");
    EXPECT_EQ(Orvcam(std::string("set ") + kName + " GevSCPSPacketSize=4000"), "GevSCPSPacketSize=4000\nexit 0\n");
    EXPECT_EQ(GigETest::CameraValue("GevSCPSPacketSize"), "4000");

    EXPECT_EQ(Orvcam(std::string("set ") + kName + " DeviceUserID=Line-1"), "DeviceUserID=Line-1\nexit 0\n");
    const std::string listed = Orvcam("list --json");
    EXPECT_NE(listed.find("\"userDefinedName\": \"Line-1\""), std::string::npos) << listed;
    EXPECT_EQ(Orvcam("get Line DeviceUserID"), "Line-1\nexit 0\n") << "found by the new name";

    const std::string refused = Orvcam("set Line-1 DeviceUserID=a-name-of-17-byte");
    EXPECT_NE(refused.find("the camera holds at most 16 bytes"), std::string::npos) << refused;
    EXPECT_NE(refused.find("exit 1"), std::string::npos) << refused;
    EXPECT_EQ(GigETest::CameraValue("DeviceUserID"), "Line-1");
}

}  // namespace
