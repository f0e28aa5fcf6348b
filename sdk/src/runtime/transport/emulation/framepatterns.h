// What the emulated cameras' test images show and how a pixel is written in each pixel format:
// the pattern and encoding tables the frame generators draw from (framegenerators.cpp), one
// pixel or pixel group at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace OrvSdk::Emulation {

// A pixel before encoding: luma in 16 bits, chroma in 8 bits (128 = none).
struct Colour {
    std::uint32_t luma = 0;
    std::uint8_t u = 128;
    std::uint8_t v = 128;
};

inline constexpr std::uint32_t kMaxPixelsPerGroup = 4;

struct PixelEncoding {
    const char* name;
    std::uint32_t bitsPerPixel;
    std::uint32_t pixelsPerGroup;  // pixels that share bytes (a chroma pair, a packed run): 1, 2 or 4
    std::uint32_t rowPeriod;       // rows after which the encoding repeats (2: a Bayer mosaic)
    // Writes `count` (1 to pixelsPerGroup) pixels of row y, the first at an even x.
    void (*encodeGroup)(std::uint8_t* out, const Colour* pixels, std::uint32_t count, std::uint32_t y);
};

// RuntimeException for a pixel format without an encoding.
const PixelEncoding& EncodingOf(const std::string& pixelFormatName);

// Bytes of pixels [0, x) of a row, x the start of a group: whole bytes.
inline std::size_t BytesBefore(const PixelEncoding& encoding, std::uint64_t x) {
    return static_cast<std::size_t>(x * encoding.bitsPerPixel / 8);
}

inline std::size_t RowBytes(const PixelEncoding& encoding, std::uint32_t width) {
    return (std::size_t{width} * encoding.bitsPerPixel + 7) / 8;
}

struct PatternContext {
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t frame;
};

using ColourAt = Colour (*)(const PatternContext&, std::uint64_t x, std::uint32_t y);

enum class RowStructure {
    ShiftedRows,  // row y is row 0 shifted left by RowShift pixels: rows are slices of one strip
    UniformRows,  // each row is one colour, that of its pixel x = 0
};

// The shift of row y: (y / band mod cycle) * step pixels.
struct RowShift {
    std::uint32_t band;
    std::uint32_t cycle;
    std::uint32_t step;
};

enum class Motion {
    Still,    // every frame alike
    Slides,   // frame f is frame 0 shifted left by f pixels, repeating every `period` pixels
    Changes,  // anything else
};

struct Pattern {
    RowStructure structure;
    RowShift shift;
    Motion motion;
    std::uint32_t period;  // Slides only
    // Defined for every x from 0 to the width plus the largest row and frame shift.
    ColourAt at;
};

// RuntimeException for an entry without a pattern.
const Pattern& PatternOf(const std::string& testImage);

}  // namespace OrvSdk::Emulation
