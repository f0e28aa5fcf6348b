// The test-image patterns and their encoding into frames of the pixel formats of kEncodings.
//
// Patterns (x, y: pixel position; w, h: frame size; f: frame number; grey values span the
// pixel format's full range, black 0 to white 2^bits - 1):
//
//   entries                                         pattern
//   Off, MovingDiagonalGrayGradient_8Bit,           moving diagonal gradient, 8-bit:
//     MovingDiagonalGrayGradientFeatureTest_8Bit      grey (x + y + f) mod 256
//   Testimage1, GreyHorizontalRamp                  horizontal ramp, black at the left to white
//   Testimage2, GreyVerticalRamp                    vertical ramp, black at the top to white
//   Testimage3, MovingDiagonalGrayGradient_12Bit,   moving diagonal gradient, 12-bit:
//     MovingDiagonalGrayGradientFeatureTest_12Bit     grey (x + y + f) mod 4096
//   Testimage4, VerticalLineMoving                  white column x = f mod w on black
//   Testimage5, DeviceSpecific                      checkerboard of 32 x 32 squares, the top
//                                                     left one white
//   Testimage6, FrameCounter                        f in binary as 32 vertical bars, most
//                                                     significant bit left, white = 1
//   Testimage7, ColorBar                            eight vertical bars: white, yellow, cyan,
//                                                     green, magenta, red, blue, black
//   Black                                           black
//   White                                           white
//   GreyHorizontalRampMoving                        horizontal ramp shifted by f columns
//   GreyVerticalRampMoving                          vertical ramp shifted by f rows
//   HorzontalLineMoving                             white row y = f mod h on black
//   FixedDiagonalGrayGradient_8Bit                  grey (x + y) mod 256
//   MovingDiagonalColorGradient                     the 8-bit moving diagonal in luma, with
//                                                     chroma U = s mod 256, V = 255 - U
//                                                     (s = x + y + f)
//
// Colour patterns are in colour in YUV422Packed (full-range BT.601), RGB8, BGR8 and the Bayer
// mosaics (the pattern's colour converted back to RGB, one channel per mosaic pixel) and show
// their luma in the mono formats, in their bit depth; grey patterns have U = V = 128.
// YUV422Packed is UYVY: U0 Y0 V0 Y1 per pixel pair, the chroma the mean of the pair's; a lone
// last pixel of an odd width is U Y.
//
// Each frame costs about one pass over its bytes: a pattern declares how its rows relate, so
// that most rows are copies of a row already written (or fills of one colour) and only a few
// pixels per frame go through the pattern's colour function.
#include "runtime/transport/emulation/framegenerators.h"

#include <algorithm>
#include <cstring>

#include <GenICam/GenericException.h>

namespace OrvSdk::Emulation {
namespace {

constexpr std::uint32_t kMax16 = 0xFFFF;

// A pixel before encoding: luma in 16 bits, chroma in 8 bits (128 = none).
struct Colour {
    std::uint32_t luma = 0;
    std::uint8_t u = 128;
    std::uint8_t v = 128;
};

constexpr Colour Grey(std::uint32_t luma) { return Colour{luma, 128, 128}; }
constexpr Colour Rgb8(std::uint8_t luma, std::uint8_t u, std::uint8_t v) { return Colour{luma * 257u, u, v}; }
constexpr Colour kBlack = Grey(0);
constexpr Colour kWhite = Grey(kMax16);

// ---- encodings ----

constexpr std::uint32_t kMaxPixelsPerGroup = 4;

struct PixelEncoding {
    const char* name;
    std::uint32_t bitsPerPixel;
    std::uint32_t pixelsPerGroup;  // pixels that share bytes (a chroma pair, a packed run)
    std::uint32_t rowPeriod;       // rows after which the encoding repeats (2: a Bayer mosaic)
    // Writes `count` (1 to pixelsPerGroup) pixels of row y, the first at an even x.
    void (*encodeGroup)(std::uint8_t* out, const Colour* pixels, std::uint32_t count, std::uint32_t y);
};

std::uint8_t Luma8(const Colour& pixel) { return static_cast<std::uint8_t>(pixel.luma >> 8); }

// The pattern's luma in `bits` bits: black 0, white 2^bits - 1.
std::uint32_t LumaBits(const Colour& pixel, std::uint32_t bits) { return pixel.luma >> (16 - bits); }

void EncodeMono8(std::uint8_t* out, const Colour* pixels, std::uint32_t, std::uint32_t) { out[0] = Luma8(pixels[0]); }

// Two's complement around mid-grey: black -128, white 127.
void EncodeMono8Signed(std::uint8_t* out, const Colour* pixels, std::uint32_t, std::uint32_t) {
    out[0] = static_cast<std::uint8_t>(Luma8(pixels[0]) ^ 0x80);
}

template <std::uint32_t Bits>
void EncodeMonoLittleEndian16(std::uint8_t* out, const Colour* pixels, std::uint32_t, std::uint32_t) {
    const std::uint32_t value = LumaBits(pixels[0], Bits);
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

// Packed formats come in whole groups (CheckFrameLayout), which end on a byte boundary.
// A bit stream, each pixel's least significant bit first, from bit 0 of the first byte on.
template <std::uint32_t Bits>
void EncodeLsbFirstPacked(std::uint8_t* out, const Colour* pixels, std::uint32_t count, std::uint32_t) {
    std::uint32_t pending = 0;
    std::uint32_t pendingBits = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        pending |= LumaBits(pixels[i], Bits) << pendingBits;
        pendingBits += Bits;
        for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8) *out++ = static_cast<std::uint8_t>(pending & 0xFF);
    }
}

// The older GigE layout: two pixels in three bytes, the high bits of each in a byte of its
// own and the low bits of both in the middle byte (the first pixel's in its low nibble).
template <std::uint32_t Bits>
void EncodeGigEPacked(std::uint8_t* out, const Colour* pixels, std::uint32_t, std::uint32_t) {
    constexpr std::uint32_t kLowBits = Bits - 8;
    constexpr std::uint32_t kLowMask = (1u << kLowBits) - 1;
    const std::uint32_t first = LumaBits(pixels[0], Bits);
    const std::uint32_t second = LumaBits(pixels[1], Bits);
    out[0] = static_cast<std::uint8_t>(first >> kLowBits);
    out[1] = static_cast<std::uint8_t>((first & kLowMask) | (second & kLowMask) << 4);
    out[2] = static_cast<std::uint8_t>(second >> kLowBits);
}

// Full-range BT.601, the inverse of the chroma the patterns carry.
std::uint8_t ClampByte(double value) { return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); }

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

Rgb RgbOf(const Colour& pixel) {
    const double y = Luma8(pixel);
    const double cb = pixel.u - 128.0;
    const double cr = pixel.v - 128.0;
    return Rgb{ClampByte(y + 1.402 * cr), ClampByte(y - 0.344136 * cb - 0.714136 * cr), ClampByte(y + 1.772 * cb)};
}

void EncodeRgb8(std::uint8_t* out, const Colour* pixels, std::uint32_t, std::uint32_t) {
    const Rgb rgb = RgbOf(pixels[0]);
    out[0] = rgb.r;
    out[1] = rgb.g;
    out[2] = rgb.b;
}

void EncodeBgr8(std::uint8_t* out, const Colour* pixels, std::uint32_t, std::uint32_t) {
    const Rgb rgb = RgbOf(pixels[0]);
    out[0] = rgb.b;
    out[1] = rgb.g;
    out[2] = rgb.r;
}

enum class Channel { Red, Green, Blue };

std::uint8_t ChannelOf(const Colour& pixel, Channel channel) {
    const Rgb rgb = RgbOf(pixel);
    return channel == Channel::Red ? rgb.r : channel == Channel::Green ? rgb.g : rgb.b;
}

// A Bayer mosaic named by its top left 2 x 2 cell, read row by row.
template <Channel EvenEven, Channel EvenOdd, Channel OddEven, Channel OddOdd>
void EncodeBayer8(std::uint8_t* out, const Colour* pixels, std::uint32_t count, std::uint32_t y) {
    const bool evenRow = y % 2 == 0;
    out[0] = ChannelOf(pixels[0], evenRow ? EvenEven : OddEven);
    if (count > 1) out[1] = ChannelOf(pixels[1], evenRow ? EvenOdd : OddOdd);
}

void EncodeYuv422Packed(std::uint8_t* out, const Colour* pixels, std::uint32_t count, std::uint32_t) {
    if (count == 1) {
        out[0] = pixels[0].u;
        out[1] = Luma8(pixels[0]);
        return;
    }
    out[0] = static_cast<std::uint8_t>((pixels[0].u + pixels[1].u + 1) / 2);
    out[1] = Luma8(pixels[0]);
    out[2] = static_cast<std::uint8_t>((pixels[0].v + pixels[1].v + 1) / 2);
    out[3] = Luma8(pixels[1]);
}

constexpr Channel kR = Channel::Red;
constexpr Channel kG = Channel::Green;
constexpr Channel kB = Channel::Blue;

// Older names of the same layouts (RGB8Packed) are rows of their own.
constexpr PixelEncoding kEncodings[] = {
    {"Mono8", 8, 1, 1, EncodeMono8},
    {"Mono8Signed", 8, 1, 1, EncodeMono8Signed},
    {"Mono10", 16, 1, 1, EncodeMonoLittleEndian16<10>},
    {"Mono12", 16, 1, 1, EncodeMonoLittleEndian16<12>},
    {"Mono16", 16, 1, 1, EncodeMonoLittleEndian16<16>},
    {"Mono10p", 10, 4, 1, EncodeLsbFirstPacked<10>},
    {"Mono12p", 12, 2, 1, EncodeLsbFirstPacked<12>},
    {"Mono10Packed", 12, 2, 1, EncodeGigEPacked<10>},
    {"Mono12Packed", 12, 2, 1, EncodeGigEPacked<12>},
    {"RGB8", 24, 1, 1, EncodeRgb8},
    {"RGB8Packed", 24, 1, 1, EncodeRgb8},
    {"BGR8", 24, 1, 1, EncodeBgr8},
    {"BGR8Packed", 24, 1, 1, EncodeBgr8},
    {"BayerRG8", 8, 2, 2, EncodeBayer8<kR, kG, kG, kB>},
    {"BayerBG8", 8, 2, 2, EncodeBayer8<kB, kG, kG, kR>},
    {"BayerGB8", 8, 2, 2, EncodeBayer8<kG, kB, kR, kG>},
    {"BayerGR8", 8, 2, 2, EncodeBayer8<kG, kR, kB, kG>},
    {"YUV422Packed", 16, 2, 1, EncodeYuv422Packed},
};

const PixelEncoding& EncodingOf(const FrameLayout& layout) {
    for (const PixelEncoding& encoding : kEncodings) {
        if (layout.pixelFormatName == encoding.name) return encoding;
    }
    ORV_SDK_THROW(RuntimeException,
                  "The emulated camera cannot produce the pixel format \"" + layout.pixelFormatName + "\"");
}

// Bytes of pixels [0, x) of a row, x the start of a group: whole bytes.
std::size_t BytesBefore(const PixelEncoding& encoding, std::uint32_t x) {
    return std::size_t{x} * encoding.bitsPerPixel / 8;
}

std::size_t RowBytes(const PixelEncoding& encoding, std::uint32_t width) {
    return (std::size_t{width} * encoding.bitsPerPixel + 7) / 8;
}

// ---- patterns ----

struct PatternContext {
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t frame;
};

using ColourAt = Colour (*)(const PatternContext&, std::uint32_t x, std::uint32_t y);

enum class RowStructure {
    RepeatedRows,  // rows depend on x only (within bands of `band` rows): copied down
    UniformRows,   // each row is one colour, that of its pixel x = 0: filled
    Diagonal,      // the colour depends on x + y: each row is the one above shifted left
};

struct Pattern {
    RowStructure structure;
    std::uint32_t band;  // RepeatedRows: a new row every `band` rows; 0 = row 0 only
    ColourAt at;
};

std::uint32_t Ramp(std::uint64_t position, std::uint64_t length) {
    return length > 1 ? static_cast<std::uint32_t>(position * kMax16 / (length - 1)) : 0;
}

std::uint64_t DiagonalSum(const PatternContext& c, std::uint32_t x, std::uint32_t y) {
    return std::uint64_t{x} + y + c.frame;
}

std::uint32_t Grey8(std::uint64_t value) { return static_cast<std::uint32_t>(value & 0xFF) * 257u; }

std::uint32_t Grey12(std::uint64_t value) {
    const auto grey = static_cast<std::uint32_t>(value & 0xFFF);
    return (grey << 4) | (grey >> 8);
}

constexpr std::uint32_t kCheckerSquare = 32;
constexpr std::uint32_t kCounterBars = 32;

constexpr Colour kColourBars[] = {
    Rgb8(255, 128, 128),  // white
    Rgb8(226, 1, 149),    // yellow
    Rgb8(179, 171, 1),    // cyan
    Rgb8(150, 44, 21),    // green
    Rgb8(105, 212, 235),  // magenta
    Rgb8(76, 85, 255),    // red
    Rgb8(29, 255, 107),   // blue
    Rgb8(0, 128, 128),    // black
};

constexpr Pattern kBlackPattern{RowStructure::UniformRows, 0,
                                [](const PatternContext&, std::uint32_t, std::uint32_t) { return kBlack; }};
constexpr Pattern kWhitePattern{RowStructure::UniformRows, 0,
                                [](const PatternContext&, std::uint32_t, std::uint32_t) { return kWhite; }};
constexpr Pattern kHorizontalRamp{
    RowStructure::RepeatedRows, 0,
    [](const PatternContext& c, std::uint32_t x, std::uint32_t) { return Grey(Ramp(x, c.width)); }};
constexpr Pattern kVerticalRamp{
    RowStructure::UniformRows, 0,
    [](const PatternContext& c, std::uint32_t, std::uint32_t y) { return Grey(Ramp(y, c.height)); }};
constexpr Pattern kHorizontalRampMoving{RowStructure::RepeatedRows, 0,
                                        [](const PatternContext& c, std::uint32_t x, std::uint32_t) {
                                            return Grey(Ramp((x + c.frame) % c.width, c.width));
                                        }};
constexpr Pattern kVerticalRampMoving{RowStructure::UniformRows, 0,
                                      [](const PatternContext& c, std::uint32_t, std::uint32_t y) {
                                          return Grey(Ramp((y + c.frame) % c.height, c.height));
                                      }};
constexpr Pattern kHorizontalLineMoving{
    RowStructure::UniformRows, 0,
    [](const PatternContext& c, std::uint32_t, std::uint32_t y) { return y == c.frame % c.height ? kWhite : kBlack; }};
constexpr Pattern kVerticalLineMoving{
    RowStructure::RepeatedRows, 0,
    [](const PatternContext& c, std::uint32_t x, std::uint32_t) { return x == c.frame % c.width ? kWhite : kBlack; }};
constexpr Pattern kColourBar{RowStructure::RepeatedRows, 0,
                             [](const PatternContext& c, std::uint32_t x, std::uint32_t) {
                                 return kColourBars[std::uint64_t{x} * std::size(kColourBars) / c.width];
                             }};
constexpr Pattern kFrameCounter{
    RowStructure::RepeatedRows, 0, [](const PatternContext& c, std::uint32_t x, std::uint32_t) {
        const auto bit = kCounterBars - 1 - static_cast<std::uint32_t>(std::uint64_t{x} * kCounterBars / c.width);
        return (c.frame >> bit) & 1 ? kWhite : kBlack;
    }};
constexpr Pattern kCheckerboard{RowStructure::RepeatedRows, kCheckerSquare,
                                [](const PatternContext&, std::uint32_t x, std::uint32_t y) {
                                    return (x / kCheckerSquare + y / kCheckerSquare) % 2 == 0 ? kWhite : kBlack;
                                }};
constexpr Pattern kFixedDiagonal8{
    RowStructure::Diagonal, 0,
    [](const PatternContext&, std::uint32_t x, std::uint32_t y) { return Grey(Grey8(std::uint64_t{x} + y)); }};
constexpr Pattern kMovingDiagonal8{
    RowStructure::Diagonal, 0,
    [](const PatternContext& c, std::uint32_t x, std::uint32_t y) { return Grey(Grey8(DiagonalSum(c, x, y))); }};
constexpr Pattern kMovingDiagonal12{
    RowStructure::Diagonal, 0,
    [](const PatternContext& c, std::uint32_t x, std::uint32_t y) { return Grey(Grey12(DiagonalSum(c, x, y))); }};
constexpr Pattern kMovingDiagonalColour{
    RowStructure::Diagonal, 0, [](const PatternContext& c, std::uint32_t x, std::uint32_t y) {
        const auto chroma = static_cast<std::uint8_t>(DiagonalSum(c, x, y) & 0xFF);
        return Colour{Grey8(chroma), chroma, static_cast<std::uint8_t>(255 - chroma)};
    }};

struct NamedPattern {
    const char* testImage;
    const Pattern* pattern;
};

constexpr NamedPattern kPatterns[] = {
    {"Off", &kMovingDiagonal8},
    {"Testimage1", &kHorizontalRamp},
    {"Testimage2", &kVerticalRamp},
    {"Testimage3", &kMovingDiagonal12},
    {"Testimage4", &kVerticalLineMoving},
    {"Testimage5", &kCheckerboard},
    {"Testimage6", &kFrameCounter},
    {"Testimage7", &kColourBar},
    {"Black", &kBlackPattern},
    {"White", &kWhitePattern},
    {"GreyHorizontalRamp", &kHorizontalRamp},
    {"GreyVerticalRamp", &kVerticalRamp},
    {"GreyHorizontalRampMoving", &kHorizontalRampMoving},
    {"GreyVerticalRampMoving", &kVerticalRampMoving},
    {"HorzontalLineMoving", &kHorizontalLineMoving},
    {"VerticalLineMoving", &kVerticalLineMoving},
    {"ColorBar", &kColourBar},
    {"FrameCounter", &kFrameCounter},
    {"DeviceSpecific", &kCheckerboard},
    {"FixedDiagonalGrayGradient_8Bit", &kFixedDiagonal8},
    {"MovingDiagonalGrayGradient_8Bit", &kMovingDiagonal8},
    {"MovingDiagonalGrayGradient_12Bit", &kMovingDiagonal12},
    {"MovingDiagonalGrayGradientFeatureTest_8Bit", &kMovingDiagonal8},
    {"MovingDiagonalGrayGradientFeatureTest_12Bit", &kMovingDiagonal12},
    {"MovingDiagonalColorGradient", &kMovingDiagonalColour},
};

// ---- rows ----

// Encodes pixels [xBegin, xEnd) of row y through the pattern; xBegin starts a pixel group.
void EncodeRun(std::uint8_t* row, const PixelEncoding& encoding, const Pattern& pattern, const PatternContext& context,
               std::uint32_t y, std::uint32_t xBegin, std::uint32_t xEnd) {
    Colour group[kMaxPixelsPerGroup];
    for (std::uint32_t x = xBegin; x < xEnd; x += encoding.pixelsPerGroup) {
        const std::uint32_t count = std::min(encoding.pixelsPerGroup, xEnd - x);
        for (std::uint32_t i = 0; i < count; ++i) group[i] = pattern.at(context, x + i, y);
        encoding.encodeGroup(row + BytesBefore(encoding, x), group, count, y);
    }
}

// Fills row y with one colour: one group encoded, then copied in doubling runs.
void FillRow(std::uint8_t* row, std::size_t rowBytes, const PixelEncoding& encoding, std::uint32_t width,
             std::uint32_t y, Colour colour) {
    Colour group[kMaxPixelsPerGroup];
    std::fill(std::begin(group), std::end(group), colour);
    const std::uint32_t count = std::min(encoding.pixelsPerGroup, width);
    encoding.encodeGroup(row, group, count, y);
    std::size_t filled = BytesBefore(encoding, count);
    while (filled < rowBytes) {
        const std::size_t run = std::min(filled, rowBytes - filled);
        std::memcpy(row + filled, row, run);
        filled += run;
    }
}

void WriteFrameCounter(std::uint8_t* frame, std::uint64_t imageSize, std::uint64_t frameNumber) {
    const auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(kFrameCounterBytes, imageSize));
    for (std::size_t i = 0; i < bytes; ++i) frame[i] = static_cast<std::uint8_t>(frameNumber >> (8 * i));
}

class PatternGenerator final : public IFrameGenerator {
public:
    explicit PatternGenerator(const Pattern& pattern) : m_pattern(pattern) {}

    void Generate(void* buffer, const FrameLayout& layout, std::uint64_t frameNumber) const override {
        const PixelEncoding& encoding = EncodingOf(layout);
        const std::uint32_t width = layout.width;
        const std::uint32_t group = encoding.pixelsPerGroup;
        const std::uint32_t period = encoding.rowPeriod;
        const std::size_t rowBytes = RowBytes(encoding, width);
        const PatternContext context{width, layout.height, frameNumber};
        auto* frame = static_cast<std::uint8_t*>(buffer);

        for (std::uint32_t y = 0; y < layout.height; ++y) {
            std::uint8_t* row = frame + rowBytes * y;
            switch (m_pattern.structure) {
            case RowStructure::RepeatedRows:
                // A Bayer mosaic repeats every second row: rows are copied from two above.
                if (y < period || (m_pattern.band != 0 && y % m_pattern.band < period)) {
                    EncodeRun(row, encoding, m_pattern, context, y, 0, width);
                } else {
                    std::memcpy(row, row - rowBytes * period, rowBytes);
                }
                break;
            case RowStructure::UniformRows:
                FillRow(row, rowBytes, encoding, width, y, m_pattern.at(context, 0, y));
                break;
            case RowStructure::Diagonal:
                // Pixel x of row y is pixel x + group of row y - group: whole groups shift
                // over (a Bayer mosaic's group of two pixels is also its period of two rows);
                // the pixels from the last whole group on are computed.
                if (y < group || width <= group) {
                    EncodeRun(row, encoding, m_pattern, context, y, 0, width);
                } else {
                    const std::uint32_t computedFrom = (width - group) / group * group;
                    std::memcpy(row, row - rowBytes * group + BytesBefore(encoding, group),
                                BytesBefore(encoding, computedFrom));
                    EncodeRun(row, encoding, m_pattern, context, y, computedFrom, width);
                }
                break;
            }
        }
        WriteFrameCounter(frame, layout.imageSize, frameNumber);
    }

private:
    const Pattern& m_pattern;
};

}  // namespace

std::unique_ptr<IFrameGenerator> MakeFrameGenerator(const std::string& testImage) {
    for (const NamedPattern& named : kPatterns) {
        if (testImage == named.testImage) return std::make_unique<PatternGenerator>(*named.pattern);
    }
    ORV_SDK_THROW(RuntimeException, "The emulated camera has no pattern for the test image \"" + testImage + "\"");
}

void CheckFrameLayout(const FrameLayout& layout) {
    const PixelEncoding& encoding = EncodingOf(layout);
    if (layout.width == 0 || layout.height == 0) {
        ORV_SDK_THROW(RuntimeException, "The emulated camera cannot produce an image of " +
                                            std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                                            " pixels");
    }
    // A packed row that ended inside a byte would make the frame a different bit stream than
    // the packed image the format means.
    if (encoding.bitsPerPixel % 8 != 0 && layout.width % encoding.pixelsPerGroup != 0) {
        ORV_SDK_THROW(RuntimeException, "The emulated camera produces " + layout.pixelFormatName +
                                            " only in widths divisible by " + std::to_string(encoding.pixelsPerGroup) +
                                            ", not " + std::to_string(layout.width));
    }
    // The row size fits 64 bits; the row count is compared by division.
    const std::uint64_t rowBytes = RowBytes(encoding, layout.width);
    if (layout.imageSize / rowBytes < layout.height) {
        ORV_SDK_THROW(RuntimeException, "An image size of " + std::to_string(layout.imageSize) +
                                            " bytes is too small for " + std::to_string(layout.width) + " x " +
                                            std::to_string(layout.height) + " pixels of " + layout.pixelFormatName);
    }
}

}  // namespace OrvSdk::Emulation
