// What one grabbed image is beyond its bytes: its size and place on the sensor, its pixel
// format, the camera's number and clock of the frame and the host's arrival time, as the
// transport received them with the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orvexport.h"

class GrabResultWrapper;

namespace Orvane {

struct ImageFacts {
    std::uint32_t width = 0;  // pixels
    std::uint32_t height = 0;
    std::uint32_t offsetX = 0;  // the image's place on the sensor, pixels
    std::uint32_t offsetY = 0;
    std::string pixelFormat;                // its GenICam name ("Mono8"); empty when the camera names none
    std::uint32_t pixelFormatValue = 0;     // its GenICam (PFNC) number (0x01080001 for Mono8)
    std::uint64_t payloadSize = 0;          // bytes in the buffer (GetImageSize)
    std::uint64_t imageNumber = 0;          // 1 for the first image after StartGrabbing
    std::uint64_t blockId = 0;              // the camera's number of the frame
    std::uint64_t cameraTimeStamp = 0;      // the camera's clock, in its ticks
    std::uint64_t cameraTickFrequency = 0;  // ticks per second; 0 when the camera does not say
    // The camera's time stamp in nanoseconds, where the tick frequency is known.
    std::optional<std::uint64_t> cameraTimeStampNanoseconds;
    // The host's arrival time: nanoseconds of the host's monotonic clock (CLOCK_MONOTONIC).
    std::uint64_t hostTimeStamp = 0;
};

// The facts of the image the callback received; like the result, valid to ask only during the
// callback. A result the library did not hand out raises the module exception.
ORV_API ImageFacts GetImageFacts(GrabResultWrapper& result);

}  // namespace Orvane
