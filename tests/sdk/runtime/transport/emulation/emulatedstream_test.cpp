// The emulated camera's stream: failed frames, removal, the device's frame count across
// streams, cancelling a paced wait, and the layouts and test images it refuses.
#include "runtime/transport/emulation/emulatedstream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <vector>

#include <GenICam/GenericException.h>

#include "support/waiting.h"

namespace OrvSdk::Emulation {
namespace {

using OrvTest::kTimeout;
using ::testing::HasSubstr;

// Runs emulated streams on frames of 32 x 8 Mono8 pixels, 256 bytes each, and checks the outcome
// of each wait. Settings makes a fresh device frame count starting at 0; streams made from the
// same settings share it through the pointer, as successive streams of one camera do. QueueAndWait
// lends a buffer and waits for the result, and FrameCounter reads the frame number back from the
// start of the image.
EmulatedStreamSettings Settings() {
    EmulatedStreamSettings settings;
    settings.layout = FrameLayout{32, 8, 0, "Mono8", std::uint64_t{32} * 8};
    settings.deviceFrameCount = std::make_shared<std::atomic<std::uint64_t>>(0);
    return settings;
}

// Lends the stream the one buffer and waits for the frame; a frame comes back in that buffer.
FrameOutcome QueueAndWait(IStream& stream, std::vector<std::uint8_t>& buffer, FrameStatus& status) {
    // The buffer is queued before the wait, so the stream has somewhere to put the frame. It stays
    // the caller's and must outlive the wait.
    stream.Queue(buffer.data());
    void* filled = nullptr;
    const FrameOutcome outcome = stream.WaitForFrame(filled, status);
    // A failed frame hands its buffer back just as a good one does. After removal or cancelling
    // the pointer is not looked at.
    if (outcome == FrameOutcome::Frame || outcome == FrameOutcome::Failed) {
        EXPECT_EQ(filled, buffer.data());
    }
    return outcome;
}

std::uint64_t FrameCounter(const std::vector<std::uint8_t>& buffer) {
    std::uint64_t counter = 0;
    std::memcpy(&counter, buffer.data(), sizeof counter);  // little endian on this platform
    return counter;
}

TEST(EmulatedStream, EveryNthDeviceFrameFailsWithTheDescription) {
    EmulatedStreamSettings settings = Settings();
    settings.failEvery = 3;
    settings.failDescription = "Frame incomplete";
    const auto stream = MakeEmulatedStream(settings);
    std::vector<std::uint8_t> buffer(settings.layout.imageSize);
    FrameStatus status;
    std::uint64_t lastTimeStamp = 0;
    // Frames 3 and 6 fail; the seventh shows that the stream carries on after a failure.
    for (std::uint64_t frame = 1; frame <= 7; ++frame) {
        const FrameOutcome outcome = QueueAndWait(*stream, buffer, status);
        // Equal time stamps are allowed, going backwards is not, and failed frames are held to
        // this too.
        EXPECT_GE(status.timeStamp, lastTimeStamp);
        lastTimeStamp = status.timeStamp;
        if (frame % 3 == 0) {
            EXPECT_EQ(outcome, FrameOutcome::Failed) << frame;
            EXPECT_EQ(status.errorDescription, "Frame incomplete");
            EXPECT_NE(status.errorCode, 0u);
        } else {
            EXPECT_EQ(outcome, FrameOutcome::Frame) << frame;
            // Frame 4 carries the number 4, so the failed frame 3 has used up its own number.
            EXPECT_EQ(FrameCounter(buffer), frame);
            // The same status object serves all frames, so a good frame after a failed one must
            // clear the error left in it.
            EXPECT_EQ(status.errorDescription, "");
            EXPECT_EQ(status.errorCode, 0u);
        }
    }
}

TEST(EmulatedStream, RemovalComesAfterTheDeviceFramesAndIsReportedOnce) {
    EmulatedStreamSettings settings = Settings();
    settings.removeAfterFrames = 5;
    int removals = 0;
    settings.onRemoved = [&removals] { ++removals; };
    std::vector<std::uint8_t> buffer(settings.layout.imageSize);
    FrameStatus status;
    {
        // The count goes on across streams: two frames here, three in the next stream.
        const auto first = MakeEmulatedStream(settings);
        for (int i = 0; i < 2; ++i) ASSERT_EQ(QueueAndWait(*first, buffer, status), FrameOutcome::Frame);
    }
    // The copied settings still point to the same count, so this stream goes on with frame 3.
    const auto second = MakeEmulatedStream(settings);
    for (std::uint64_t frame = 3; frame <= 5; ++frame) {
        ASSERT_EQ(QueueAndWait(*second, buffer, status), FrameOutcome::Frame);
        EXPECT_EQ(FrameCounter(buffer), frame);
    }
    // Delivering the fifth frame does not yet report the removal; the wait after it does.
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(QueueAndWait(*second, buffer, status), FrameOutcome::Removed);
    // Later waits keep answering Removed, but the callback does not run again.
    EXPECT_EQ(QueueAndWait(*second, buffer, status), FrameOutcome::Removed);
    EXPECT_EQ(removals, 1);
    // Waits that end in removal do not count as frames.
    EXPECT_EQ(settings.deviceFrameCount->load(), 5u);
}

TEST(EmulatedStream, CancelEndsAPacedWaitAndEveryLaterOne) {
    // An hour per frame, and a frame rate of about zero: only Cancel ends the wait.
    for (const double period : {3600.0, 1e12}) {
        EmulatedStreamSettings settings = Settings();
        settings.framePeriodSeconds = period;
        const auto stream = MakeEmulatedStream(settings);
        std::vector<std::uint8_t> buffer(settings.layout.imageSize);
        FrameStatus status;
        // With a period of an hour the first frame comes at once and the second has to wait. With
        // 1e12 seconds no frame is asked for beforehand, so the very first wait is the one
        // cancelled.
        if (period < 1e6) {
            ASSERT_EQ(QueueAndWait(*stream, buffer, status), FrameOutcome::Frame);
        }
        // Waits on another thread, so Cancel may arrive before or during the wait; both orders
        // must end in Cancelled.
        auto waiting = std::async(std::launch::async, [&] { return QueueAndWait(*stream, buffer, status); });
        stream->Cancel();
        ASSERT_EQ(waiting.wait_for(kTimeout), std::future_status::ready) << period;
        EXPECT_EQ(waiting.get(), FrameOutcome::Cancelled);
        // Cancelling is lasting: a buffer queued afterwards brings no frame.
        EXPECT_EQ(QueueAndWait(*stream, buffer, status), FrameOutcome::Cancelled);
    }
}

TEST(EmulatedStream, RefusesALayoutOrTestImageItCannotProduce) {
    EmulatedStreamSettings badImage = Settings();
    badImage.testImage = "NoSuchPattern";
    // An unknown test image is refused when the stream is made, not at its first frame.
    EXPECT_THROW(MakeEmulatedStream(badImage), GenICam::RuntimeException);
    EmulatedStreamSettings tooSmall = Settings();
    // The layout needs 32 * 8 = 256 bytes, so 100 cannot hold a frame.
    tooSmall.layout.imageSize = 100;
    try {
        MakeEmulatedStream(tooSmall);
        FAIL() << "no exception";
    } catch (const GenICam::RuntimeException& error) {
        EXPECT_THAT(error.GetDescription(), HasSubstr("too small"));
    }
}

}  // namespace
}  // namespace OrvSdk::Emulation
