// Image bytes kept past the image callback (GrabResultWrapper::GetSharedBuffer), as an
// application keeps them: through later images, StopGrabbing, Close and the destruction of the
// camera (the SDK terminated with it), released only afterwards; or released on another thread
// while the camera grabs on, the SDK taking their buffers back for later images.
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "support/cameraemulation.h"
#include "support/waiting.h"

namespace {

using OrvTest::CameraEmulation;

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 48;
constexpr std::size_t kFrameCounterBytes = 8;
// More than the SDK's buffers, so that every buffer it did not hand over is filled again.
constexpr int kImages = 25;

const char* const kCameras = R"({ "devices": [
    { "deviceClass": "BaslerGigE", "userDefinedName": "Keeper", "serialNumber": "62000001",
      "features": { "Width": { "value": 64 }, "Height": { "value": 48 }, "ExposureTimeAbs": { "value": 100.0 } } } ] })";

std::uint64_t FrameNumberOf(const void* image) {
    std::uint64_t number = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(image);
    for (std::size_t i = kFrameCounterBytes; i-- > 0;) number = number << 8U | bytes[i];
    return number;
}

// The emulation's moving diagonal: pixel (y, x) is (x + y + frame) mod 256, after the counter.
bool HoldsItsPattern(const void* image) {
    const std::uint64_t frame = FrameNumberOf(image);
    const auto* bytes = static_cast<const std::uint8_t*>(image);
    for (std::size_t i = kFrameCounterBytes; i < std::size_t{kWidth} * kHeight; ++i) {
        const std::uint64_t x = i % kWidth;
        const std::uint64_t y = i / kWidth;
        if (bytes[i] != static_cast<std::uint8_t>((x + y + frame) % 256)) return false;
    }
    return true;
}

struct KeptImage {
    std::shared_ptr<void> bytes;
    std::uint64_t frame;
};

TEST(SharedBufferTest, KeptBytesOutliveLaterImagesAndTheCamera) {
    const CameraEmulation cameras = CameraEmulation::WithDescription(kCameras);
    std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera("Keeper");
    ASSERT_TRUE(camera);

    // Every second image is kept; each one checks that no kept memory is filled again.
    std::mutex mutex;
    std::vector<KeptImage> kept;
    std::vector<std::uint64_t> frames;
    bool sharedAsGetBuffer = true;
    bool allCorrect = true;
    OrvTest::Recorder<int> images;
    camera->SetImageGrabbedCallback([&](GrabResultWrapper& image) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            void* const buffer = image.GetBuffer();
            for (const KeptImage& k : kept) allCorrect = allCorrect && k.bytes.get() != buffer;
            allCorrect = allCorrect && image.GrabSucceeded() &&
                         image.GetImageSize() == std::uint64_t{kWidth} * kHeight && HoldsItsPattern(buffer);
            frames.push_back(FrameNumberOf(buffer));
            if (frames.size() % 2 == 1) {
                std::shared_ptr<void> shared = image.GetSharedBuffer();
                sharedAsGetBuffer = sharedAsGetBuffer && shared.get() == buffer && image.GetSharedBuffer() == shared;
                kept.push_back({std::move(shared), frames.back()});
            }
        }
        images.Add();
    });
    camera->Open();
    camera->StartGrabbing(kImages);
    ASSERT_TRUE(images.WaitFor(kImages));
    camera->StopGrabbing();
    camera->Close();
    camera.reset();
    EXPECT_EQ(cameras.TraceLinesOf({"PylonTerminate"}).size(), 1U);

    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(allCorrect);
    EXPECT_TRUE(sharedAsGetBuffer);
    ASSERT_EQ(frames.size(), std::size_t{kImages});
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1);
    ASSERT_EQ(kept.size(), std::size_t{(kImages + 1) / 2});
    for (const KeptImage& k : kept) {
        EXPECT_EQ(FrameNumberOf(k.bytes.get()), k.frame);
        EXPECT_TRUE(HoldsItsPattern(k.bytes.get())) << "frame " << k.frame;
    }
    kept.clear();  // the last owners: AddressSanitizer sees the release, and any leak
}

// A consumer thread holds a few images at a time, as the Python iterator's reader does: the
// buffers it releases come back to the grab engine, and no image is written over while it is
// kept nor holds stale bytes when it is delivered.
TEST(SharedBufferTest, BuffersReleasedWhileGrabbingComeBackWithoutTouchingKeptOnes) {
    constexpr std::size_t kHeld = 3;
    constexpr std::size_t kManyImages = std::size_t{8} * kImages;
    const CameraEmulation cameras = CameraEmulation::WithDescription(kCameras);
    std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera("Keeper");
    ASSERT_TRUE(camera);

    std::mutex mutex;
    std::condition_variable delivered;
    std::deque<KeptImage> queue;
    std::size_t count = 0;
    bool allCorrect = true;
    camera->SetImageGrabbedCallback([&](GrabResultWrapper& image) {
        void* const buffer = image.GetBuffer();
        const bool correct = image.GrabSucceeded() && HoldsItsPattern(buffer);
        std::shared_ptr<void> shared = image.GetSharedBuffer();
        const std::lock_guard<std::mutex> lock(mutex);
        for (const KeptImage& k : queue) allCorrect = allCorrect && k.bytes.get() != buffer;
        allCorrect = allCorrect && correct;
        queue.push_back({std::move(shared), FrameNumberOf(buffer)});
        ++count;
        delivered.notify_all();
    });
    camera->Open();
    camera->StartGrabbing(kManyImages);
    std::size_t released = 0;
    while (released < kManyImages) {
        KeptImage oldest;
        {
            std::unique_lock<std::mutex> lock(mutex);
            const bool ready = delivered.wait_for(lock, OrvTest::kTimeout, [&] {
                return queue.size() > kHeld || (count == kManyImages && !queue.empty());
            });
            ASSERT_TRUE(ready) << released << " released";
            oldest = std::move(queue.front());
            queue.pop_front();
        }
        EXPECT_EQ(FrameNumberOf(oldest.bytes.get()), oldest.frame);
        EXPECT_TRUE(HoldsItsPattern(oldest.bytes.get())) << "frame " << oldest.frame;
        ++released;
    }
    camera->StopGrabbing();
    camera->Close();
    camera.reset();
    const std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(allCorrect);
}

}  // namespace
