// The image stream of an emulated camera: frames from the test-image generators at the
// camera's pace, with the failed frames and the removal its description asks for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/transport.h"

namespace OrvSdk::Emulation {

struct EmulatedStreamSettings {
    FrameLayout layout;
    std::string testImage = "Off";    // the TestImageSelector entry name
    double framePeriodSeconds = 0.0;  // 1 / ResultingFrameRateAbs; 0 = as fast as possible
    std::uint64_t failEvery = 0;      // every n-th frame of the device fails; 0 = none
    std::string failDescription;
    std::uint64_t removeAfterFrames = 0;  // the device is removed after that many frames; 0 = never
    // Frames the device has produced so far, across streams (patterns keep moving, removal
    // counts from the device's first frame).
    std::shared_ptr<std::atomic<std::uint64_t>> deviceFrameCount;
    // Called once, on the grab thread, when the removal point is reached.
    std::function<void()> onRemoved;
    // Called when the application stops grabbing; raises the camera's refusal, if any.
    std::function<void()> onStopAcquisition;
    // Keeps the camera's image layout locked while the stream acquires: let go at Cancel or
    // at the stream's end, whichever comes first.
    std::shared_ptr<void> layoutLock;
};

std::unique_ptr<IStream> MakeEmulatedStream(EmulatedStreamSettings settings);

}  // namespace OrvSdk::Emulation
