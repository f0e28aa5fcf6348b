// GigE Vision cameras as an application sees them: detection, features, grabbing, removal and
// packet loss through the public API only, against Aravis's fake camera on 127.0.0.1 inside a
// network namespace that has only lo (fakecamera.h).
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fakecamera.h"
#include "support/environment.h"

namespace {

using namespace std::chrono_literals;

// With the fixture's name these make the friendly name "GigE-Line-1 (21990001)".
constexpr const char* kSerial = "21990001";
constexpr const char* kName = "GigE-Line-1";
// The heartbeat finds a lost camera within its timeout and retries; generous for sanitizers.
constexpr auto kRemovalTimeout = 30s;
// An upper limit only: a wait ends as soon as its condition is seen to hold.
constexpr auto kGrabTimeout = 60s;

// Cuts each wide character to one char, which keeps ASCII text as it is.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The fake camera's pattern: each pixel is (x + y + f) mod 255, f moving from frame to frame.
bool HasFakeCameraPattern(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height) {
    // At x = y = 0 the pattern is f itself, so the first pixel stands for the frame's unknown
    // offset. With 250 there, the pixel at x = 3, y = 4 must be 257 % 255 = 2.
    const unsigned first = pixels[0];
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            if (pixels[std::size_t{y} * width + x] != (first + x + y) % 255) return false;
        }
    }
    return true;
}

// What the image callback saw, for the test's thread to wait on.
class Images {
public:
    // Runs in the image callback. The pixels are compared before the lock is taken, so a waiting
    // test is not held up by it. The size is compared first, and a wrong one skips the pixel
    // reads, which would otherwise run past a short buffer.
    void Take(GrabResultWrapper& image, std::uint32_t width, std::uint32_t height) {
        const bool succeeded = image.GrabSucceeded();
        bool intact = true;
        if (succeeded) {
            intact = image.GetImageSize() == std::uint64_t{width} * height &&
                     HasFakeCameraPattern(static_cast<const std::uint8_t*>(image.GetBuffer()), width, height);
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++(succeeded ? m_succeeded : m_failed);
        // A failed image leaves intact true, so corrupt images are counted among the succeeded
        // ones only.
        if (!intact) ++m_corrupt;
        if (!succeeded) m_lastError = Narrow(image.GetErrorDescription());
        m_changed.notify_all();
    }
    void Removed() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_removals;
        m_changed.notify_all();
    }
    // The condition runs with the mutex held, so it must not call Take or Removed. It is tested on
    // entry, after a notification and once more when the time is up; a condition on something
    // these two do not announce, such as IsGrabbing, may therefore be seen only at the timeout.
    template <class Condition>
    bool WaitFor(std::chrono::seconds timeout, Condition condition) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return condition(*this); });
    }
    // Takes no lock, since the conditions call it while WaitFor holds the mutex and a second lock
    // on it would deadlock.
    int Total() const { return m_succeeded + m_failed; }

    int m_succeeded = 0;
    int m_failed = 0;
    int m_corrupt = 0;
    int m_removals = 0;
    std::string m_lastError;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Members are destroyed in reverse order: the fake camera stops first, then the discovery variable
// is restored.
class GigECameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because it returns from SetUp when it skips or fails, which leaves discovery
        // unset outside the loopback namespace.
        ORV_REQUIRE_GIGE_PEER();
        m_discovery.emplace("ORV_GIGE_DISCOVERY", "127.0.0.1");
        ASSERT_TRUE(m_camera.Start());
    }

    // Opened, at the size and pace a test asks for.
    std::unique_ptr<InstantCameraWrapperBase> OpenCamera(std::int64_t width, std::int64_t height) {
        // A null camera goes back to the caller, whose ASSERT_TRUE then ends the test.
        auto camera = DetectCamera("GigE-Line");
        if (!camera) return camera;
        camera->Open();
        // The offsets go to zero first, since an offset can reduce the width and height a camera
        // accepts.
        camera->GetOffsetX().PutValue(0);
        camera->GetOffsetY().PutValue(0);
        camera->GetWidth().PutValue(width);
        camera->GetHeight().PutValue(height);
        camera->GetAcquisitionFrameRateAbs().PutValue(100.0);
        return camera;
    }

    // Reads the size once and hands it to the callback by value, so Width and Height must be set
    // before this call.
    void InstallCallbacks(InstantCameraWrapperBase& camera, Images& images) {
        const auto width = static_cast<std::uint32_t>(camera.GetWidth().GetValue());
        const auto height = static_cast<std::uint32_t>(camera.GetHeight().GetValue());
        camera.SetImageGrabbedCallback(
            [&images, width, height](GrabResultWrapper& image) { images.Take(image, width, height); });
        camera.SetCameraDeviceRemovedCallback([&images] { images.Removed(); });
    }

    // Optional so that SetUp can set the variable only after its guard has passed.
    std::optional<OrvTest::ScopedEnvironmentVariable> m_discovery;  // restored after the test
    GigETest::FakeCamera m_camera{kSerial, kName};
};

TEST_F(GigECameraTest, DetectionByUserDefinedNameAndByTheExRules) {
    // Only the beginning of the name "GigE-Line-1" is given, and that is enough for a match.
    auto camera = DetectCamera("GigE-Line");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetDeviceInfo().GetFriendlyName(), std::string(kName) + " (" + kSerial + ")");
    EXPECT_FALSE(camera->GetDeviceInfo().GetModelName().empty());
    camera.reset();
    // No name matches: the first GigE camera, whatever its name.
    camera = DetectCamera("Other");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetDeviceInfo().GetFriendlyName(), std::string(kName) + " (" + kSerial + ")");
    camera.reset();
    EXPECT_TRUE(DetectCameraEx(kName, kName, "aux"));
    // Here nothing matches and no camera comes back: unlike DetectCamera, this call does not fall
    // back to the first one.
    EXPECT_FALSE(DetectCameraEx("other", "main", "aux"));
}

// Another application: 0 when it could take control of the fake camera, 2 when it was refused.
int AnotherApplicationTakesControl() { return GigETest::Run({ORV_TAKE_CONTROL_PROGRAM, "127.0.0.1"}); }

// An open camera is ours alone; Close hands it over at once, without waiting for the heartbeat
// to lapse.
TEST_F(GigECameraTest, AnotherApplicationTakesTheCameraRightAfterCloseAndNotBefore) {
    auto camera = OpenCamera(640, 480);
    ASSERT_TRUE(camera);
    // The exact status is compared, so a helper that cannot be started (-1) does not pass for a
    // refusal.
    EXPECT_EQ(AnotherApplicationTakesControl(), 2) << "while the camera is open";
    camera->Close();
    // There is no wait or retry before this, so control that is released late fails the test.
    EXPECT_EQ(AnotherApplicationTakesControl(), 0) << "right after Close";
    // And back: the camera opens again once the other application has let go.
    camera->Open();
    EXPECT_EQ(AnotherApplicationTakesControl(), 2) << "after opening again";
}

TEST_F(GigECameraTest, FeaturesKeepTheCamerasLimitsAndAccessModes) {
    auto camera = OpenCamera(640, 480);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetWidth().GetValue(), 640);
    // 640 is 40 steps of 16, while the 641 tried further down lies between two steps.
    EXPECT_EQ(camera->GetWidth().GetIncrement(), 16);
    EXPECT_EQ(camera->GetSensorWidth().GetValue(), 2048);
    EXPECT_EQ(camera->GetWidthMax().GetValue(), 2048);
    camera->GetExposureTimeAbs().PutValue(5000.0);
    EXPECT_DOUBLE_EQ(camera->GetExposureTimeAbs().GetValue(), 5000.0);
    // Written through the Abs feature and read through the Raw one: both show the same exposure.
    EXPECT_EQ(camera->GetExposureTimeRaw().GetValue(), 5000);
    camera->GetExposureTimeAbs().PutValue(10000.0);
    camera->GetGainRaw().PutValue(3);
    EXPECT_EQ(camera->GetGainRaw().GetValue(), 3);
    camera->GetGainRaw().PutValue(0);
    camera->GetAcquisitionFrameRateEnable().PutValue(true);
    EXPECT_TRUE(camera->GetAcquisitionFrameRateEnable().GetValue());
    // The frame rate that OpenCamera wrote.
    EXPECT_NEAR(camera->GetResultingFrameRateAbs().GetValue(), 100.0, 1e-9);
    EXPECT_EQ(camera->GetPixelFormat().GetValue(), PixelFormat_Mono8);
    EXPECT_EQ(camera->GetTriggerModes().GetValue(), TriggerMode_Off);

    // Each write must raise the wrapper's exception, with a description that contains the given
    // text.
    struct Refusal {
        const char* what;
        std::function<void()> write;
        const char* text;
    } const refusals[] = {
        // clang-format off
        {"off the increment", [&] { camera->GetWidth().PutValue(641); }, "must be a multiple of the increment 16"},
        {"above the maximum", [&] { camera->GetWidth().PutValue(4096); }, "must be smaller than or equal to Max = 2048"},
        {"below the minimum", [&] { camera->GetExposureTimeAbs().PutValue(1.0); }, "must be greater than or equal to Min = 20"},
        {"read-only", [&] { camera->GetSensorWidth().PutValue(1024); }, "Node is not writable : SensorWidth"},
        {"entry never available", [&] { camera->GetExposureAuto().PutValue(ExposureAuto_Continuous); }, "Continuous"},
        {"packet size below the minimum", [&] { camera->ApplyCameraInterfaceSettings({0, 100, 0}); }, "GevSCPSPacketSize"},
        // clang-format on
    };
    // A write that raises nothing is recorded and the loop goes on, so one run shows all such
    // rows. An exception of another type is not caught here and fails the test.
    for (const Refusal& refusal : refusals) {
        try {
            refusal.write();
            ADD_FAILURE() << refusal.what << ": no error";
        } catch (const Orvane::COrvException& error) {
            EXPECT_NE(Narrow(error.GetDescription()).find(refusal.text), std::string::npos)
                << refusal.what << ": " << Narrow(error.GetDescription());
        }
    }
    // The refused 641 and 4096 have left the width as it was.
    EXPECT_EQ(camera->GetWidth().GetValue(), 640);
    EXPECT_FALSE(camera->GetSensorWidth().IsWritable());
    EXPECT_TRUE(camera->GetSensorWidth().IsReadable());
    EXPECT_FALSE(camera->GetBalanceWhiteAuto().IsImplemented());  // the camera lacks it
    EXPECT_TRUE(camera->GetExposureAuto().HasValue(ExposureAuto_Once));
    // The constant exists in the API but this camera does not offer the entry, which agrees with
    // the refused write in the table.
    EXPECT_FALSE(camera->GetExposureAuto().HasValue(ExposureAuto_Continuous));
    EXPECT_FALSE(camera->GetPixelFormat().HasValue(PixelFormat_YUV422Packed));
    // The call that refused a packet size of 100 accepts 1500. Neither this nor the next call may
    // raise.
    camera->ApplyCameraInterfaceSettings({0, 1500, 10});
    camera->RemoveFactoryLimitGain(true);
}

// 100 images at each size, every byte as the fake camera made it; the size follows Width and Height.
TEST_F(GigECameraTest, GrabsCompleteImagesAtTwoSizes) {
    // Both widths are multiples of 16. Each round opens the camera anew, so the second size is set
    // on a fresh object.
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
        auto camera = OpenCamera(width, height);
        ASSERT_TRUE(camera);
        Images images;
        InstallCallbacks(*camera, images);
        camera->StartGrabbing(100);
        // Total includes failed images, so the wait also ends when some fail; the check for 100
        // successes then shows how many did.
        EXPECT_TRUE(images.WaitFor(kGrabTimeout, [](const Images& seen) { return seen.Total() == 100; })) << width;
        // The grab may still be ending when the last image has been counted, so its end gets a
        // wait of its own.
        EXPECT_TRUE(images.WaitFor(5s, [&](const Images&) { return !camera->IsGrabbing(); }));
        EXPECT_EQ(images.m_succeeded, 100) << width << " " << images.m_lastError;
        EXPECT_EQ(images.m_corrupt, 0) << width;
        camera->Close();
    }
}

TEST_F(GigECameraTest, StopGrabbingFromTheImageCallback) {
    auto camera = OpenCamera(640, 480);
    ASSERT_TRUE(camera);
    Images images;
    InstantCameraWrapperBase* grabbing = camera.get();
    camera->SetImageGrabbedCallback([&](GrabResultWrapper& image) {
        images.Take(image, 640, 480);
        // Take has released its lock by now. The total grows by one per image, so the comparison
        // with 3 holds once and stops the grab once.
        if (images.Total() == 3) grabbing->StopGrabbing();
    });
    camera->StartGrabbing();
    EXPECT_TRUE(images.WaitFor(kGrabTimeout, [](const Images& seen) { return seen.Total() >= 3; }));
    EXPECT_TRUE(images.WaitFor(5s, [&](const Images&) { return !camera->IsGrabbing(); }));
    // About 20 frame periods at 100 frames per second, time enough for an image delivered after
    // the stop to be counted.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(images.Total(), 3);
    // The camera grabs again after a stop from inside the callback.
    camera->SetImageGrabbedCallback([&](GrabResultWrapper& image) { images.Take(image, 640, 480); });
    camera->StartGrabbing(2);
    // The counters were not reset: 3 images from the first grab and 2 from this one.
    EXPECT_TRUE(images.WaitFor(kGrabTimeout, [](const Images& seen) { return seen.Total() == 5; }));
}

TEST_F(GigECameraTest, RemovalEndsGrabbingOnceAndTheCameraIsFoundAgainAfterItsRestart) {
    {
        auto camera = OpenCamera(640, 480);
        ASSERT_TRUE(camera);
        Images images;
        InstallCallbacks(*camera, images);
        // Without a count the grab goes on, so only the loss of the camera can end it here.
        camera->StartGrabbing();
        ASSERT_TRUE(images.WaitFor(kGrabTimeout, [](const Images& seen) { return seen.Total() >= 5; }));
        // Returns once the process has ended; the wrapper has to find out by itself.
        m_camera.Stop();
        EXPECT_TRUE(images.WaitFor(kRemovalTimeout, [](const Images& seen) { return seen.m_removals > 0; }));
        // Checked right after the callback was counted: by then the camera must already report the
        // removal and have stopped grabbing.
        EXPECT_TRUE(camera->IsCameraDeviceRemoved());
        EXPECT_FALSE(camera->IsGrabbing());
        // Leaves time for a second report, which the exact count below would reveal.
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(images.m_removals, 1);
        EXPECT_EQ(images.m_corrupt, 0);
    }
    // The process is still down, so even the fallback to any GigE camera finds nothing.
    EXPECT_FALSE(DetectCamera("GigE-Line"));
    // A new process with the same serial and name, found by the same search text.
    ASSERT_TRUE(m_camera.Start());
    auto camera = OpenCamera(640, 480);
    ASSERT_TRUE(camera);
    Images images;
    InstallCallbacks(*camera, images);
    camera->StartGrabbing(5);
    EXPECT_TRUE(images.WaitFor(kGrabTimeout, [](const Images& seen) { return seen.Total() == 5; }));
    EXPECT_EQ(images.m_succeeded, 5);
}

// The heartbeat watches an open camera whether it grabs or not.
TEST_F(GigECameraTest, RemovalWhileOpenButIdleIsReportedOnce) {
    auto camera = OpenCamera(640, 480);
    ASSERT_TRUE(camera);
    Images images;
    InstallCallbacks(*camera, images);
    m_camera.Stop();
    EXPECT_TRUE(images.WaitFor(kRemovalTimeout, [](const Images& seen) { return seen.m_removals > 0; }));
    EXPECT_TRUE(camera->IsCameraDeviceRemoved());
    // Starting on a removed camera must raise, not silently do nothing.
    EXPECT_THROW(camera->StartGrabbing(), Orvane::COrvException);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(images.m_removals, 1);
}

// One packet in a hundred lost: resends mend the frames, and a frame they cannot mend comes
// out failed, never corrupt.
TEST_F(GigECameraTest, PacketLossIsMendedOrCountedAsFailed) {
    // SetUp has started a camera without loss. It must end first, because Start replaces the
    // stored process id and the old process could no longer be stopped.
    m_camera.Stop();
    // 10 per thousand, which is one packet in a hundred.
    ASSERT_TRUE(m_camera.Start(10));
    auto camera = OpenCamera(640, 480);
    ASSERT_TRUE(camera);
    Images images;
    InstallCallbacks(*camera, images);
    camera->StartGrabbing(100);
    EXPECT_TRUE(images.WaitFor(kGrabTimeout, [](const Images& seen) { return seen.Total() == 100; }));
    EXPECT_EQ(images.m_corrupt, 0);
    // Without at least one success the corruption check above would have compared no pixels.
    EXPECT_GT(images.m_succeeded, 0);
    // Whether a frame fails depends on which packets are lost, so the error text is checked only
    // if one did.
    if (images.m_failed > 0) {
        EXPECT_NE(images.m_lastError.find("incomplete"), std::string::npos) << images.m_lastError;
    }
}

TEST_F(GigECameraTest, DestroyingTheCameraWhileItGrabs) {
    {
        auto camera = OpenCamera(1920, 1080);
        ASSERT_TRUE(camera);
        Images images;
        InstallCallbacks(*camera, images);
        camera->StartGrabbing();
        // Two images prove that the stream is running when the block ends and the camera is
        // destroyed.
        ASSERT_TRUE(images.WaitFor(kGrabTimeout, [](const Images& seen) { return seen.Total() >= 2; }));
    }
    // Opening again shows that the destroyed object gave up its control of the camera; the new one
    // must start idle.
    auto camera = OpenCamera(640, 480);
    ASSERT_TRUE(camera);
    EXPECT_FALSE(camera->IsGrabbing());
}

}  // namespace
