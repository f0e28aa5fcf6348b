// A GigE camera's stream channel as an application meets it through the public API: a packet
// size above the MTU of the namespace's lo (1500 here), kept by the camera from an earlier
// application, and a camera whose description has no stream channel selector (the fake
// camera's own description), against Aravis's fake camera (fakecamera.h).
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "fakecamera.h"
#include "support/environment.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kSerial = "21990002";
constexpr const char* kName = "GigE-Channel";
constexpr int kMtu = 1500;
constexpr auto kGrabTimeout = 60s;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class Frames {
public:
    void Take(GrabResultWrapper& image) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (image.GrabSucceeded()) {
            ++m_succeeded;
        } else {
            ++m_failed;
            m_lastError = Narrow(image.GetErrorDescription());
        }
        m_changed.notify_all();
    }
    bool WaitForTotal(int total) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kGrabTimeout, [&] { return m_succeeded + m_failed >= total; });
    }

    int m_succeeded = 0;
    int m_failed = 0;
    std::string m_lastError;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

class StreamChannelTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ORV_REQUIRE_GIGE_PEER();
        m_discovery.emplace("ORV_GIGE_DISCOVERY", "127.0.0.1");
        // The namespace's own lo: nothing outside the test sees it.
        ASSERT_EQ(GigETest::Run({"ip", "link", "set", "lo", "mtu", std::to_string(kMtu)}), 0);
        m_camera.emplace(kSerial, kName, GetParam());
        ASSERT_TRUE(m_camera->Start());
    }
    void TearDown() override { GigETest::Run({"ip", "link", "set", "lo", "mtu", "65536"}); }

    // Grabs `count` images of 640 x 480 from the opened camera.
    static void Grab(InstantCameraWrapperBase& camera, Frames& frames, int count) {
        camera.GetWidth().PutValue(640);
        camera.GetHeight().PutValue(480);
        camera.SetImageGrabbedCallback([&frames](GrabResultWrapper& image) { frames.Take(image); });
        camera.StartGrabbing(count);
        EXPECT_TRUE(frames.WaitForTotal(count));
        camera.StopGrabbing();
    }

    std::optional<OrvTest::ScopedEnvironmentVariable> m_discovery;
    std::optional<GigETest::FakeCamera> m_camera;
};

// A camera left at 9000 bytes by an earlier application: Open brings it within the MTU, with
// the camera's test packet where its description has one and by the MTU otherwise, and keeps
// that for later opens.
TEST_P(StreamChannelTest, OpenFitsAPacketSizeAboveTheMtu) {
    ASSERT_EQ(GigETest::Run({GigETest::kToolProgram, "-a", "127.0.0.1", "control", "GevSCPSPacketSize=9000"}), 0);
    ASSERT_EQ(GigETest::CameraValue("GevSCPSPacketSize"), "9000");
    {
        auto camera = DetectCamera(kName);
        ASSERT_TRUE(camera);
        camera->Open();
        Frames frames;
        Grab(*camera, frames, 10);
        EXPECT_EQ(frames.m_succeeded, 10) << frames.m_lastError;
        camera->Close();
    }
    const int negotiated = std::stoi(GigETest::CameraValue("GevSCPSPacketSize"));
    EXPECT_LE(negotiated, kMtu);
    EXPECT_GE(negotiated, 576);  // not the smallest size that gets through, but one that fits
}

// An application that sets a packet size above the MTU gets frames that fail with a reason it
// can act on.
TEST_P(StreamChannelTest, FramesCutByAPacketSizeAboveTheMtuSaySo) {
    auto camera = DetectCamera(kName);
    ASSERT_TRUE(camera);
    camera->Open();
    camera->ApplyCameraInterfaceSettings({0, 9000, 0});
    Frames frames;
    Grab(*camera, frames, 3);
    EXPECT_EQ(frames.m_succeeded, 0);
    EXPECT_NE(frames.m_lastError.find("the packet size 9000 exceeds the MTU 1500"), std::string::npos)
        << frames.m_lastError;
    EXPECT_NE(frames.m_lastError.find("set a packet size of at most 1500"), std::string::npos) << frames.m_lastError;
    // What it says to set mends it.
    camera->ApplyCameraInterfaceSettings({0, kMtu, 0});
    Frames mended;
    Grab(*camera, mended, 3);
    EXPECT_EQ(mended.m_succeeded, 3) << mended.m_lastError;
}

// Both channel settings reach the camera, with or without a stream channel selector.
TEST_P(StreamChannelTest, InterfaceSettingsWriteTheOnlyStreamChannel) {
    {
        auto camera = DetectCamera(kName);
        ASSERT_TRUE(camera);
        camera->Open();
        camera->ApplyCameraInterfaceSettings({0, 1200, 20});
        Frames frames;
        Grab(*camera, frames, 3);
        EXPECT_EQ(frames.m_succeeded, 3) << frames.m_lastError;
        camera->Close();
    }
    EXPECT_EQ(GigETest::CameraValue("GevSCPSPacketSize"), "1200");
    EXPECT_EQ(GigETest::CameraValue("GevSCPD"), "20");
}

// Our description, with selector and test packet, and the fake camera's own without either.
INSTANTIATE_TEST_SUITE_P(Descriptions, StreamChannelTest, ::testing::Values(GigETest::kFixtureDescription.c_str(), ""),
                         [](const ::testing::TestParamInfo<const char*>& described) {
                             return std::string(described.param).empty() ? "FakeCamerasOwn" : "WithSelector";
                         });

}  // namespace
