// The pixel formats the library knows by their GenICam (PFNC) number: how the bytes of an
// image hold its pixels, and the unpacking of the packed mono formats into 16-bit values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orvexport.h"

namespace Orvane {

// What a pixel is.
enum class PixelKind {
    Mono,   // one grey value
    Bayer,  // one colour of a Bayer mosaic, its raw value
    Rgb,    // red, green, blue, one byte each
    Bgr,    // blue, green, red, one byte each
    Uyvy,   // YUV 4:2:2: U Y V Y per pixel pair, two bytes per pixel
};

// How the values sit in the bytes.
enum class PixelPacking {
    None,      // each value in whole bytes (16-bit values little-endian)
    LsbFirst,  // one bit stream of the image's values, each least significant bit first
    GigE,      // two values in three bytes: their high bits in the first and third byte, the low
               // bits of both in the middle one (the first value's in its low nibble)
};

struct PixelFormatInfo {
    const char* name;     // the GenICam name ("Mono12p")
    std::uint32_t value;  // the GenICam (PFNC) number
    PixelKind kind;
    std::uint32_t bitsPerPixel;  // in the buffer, all channels together
    std::uint32_t bitDepth;      // significant bits of each value
    std::uint32_t channels;      // values per pixel
    PixelPacking packing;
};

// The format with this number; null for a format the library does not know.
ORV_API const PixelFormatInfo* FindPixelFormat(std::uint32_t value);

// The bytes `pixelCount` pixels of the format take (a packed image's last byte may be partly
// used).
ORV_API std::uint64_t PixelFormatBytes(const PixelFormatInfo& format, std::uint64_t pixelCount);

// Writes the `pixelCount` values of a one-channel image (Mono, Bayer; packed or not) to `out`,
// each in its bit depth. False, writing nothing, for a format of more channels or when `size`
// bytes are fewer than the pixels take.
ORV_API bool UnpackPixels(const PixelFormatInfo& format, const std::uint8_t* bytes, std::uint64_t size,
                          std::uint64_t pixelCount, std::uint16_t* out);

}  // namespace Orvane
