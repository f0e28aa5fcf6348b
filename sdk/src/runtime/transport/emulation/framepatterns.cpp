// The test-image patterns and their encoding into the pixel formats of kEncodings.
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
// Each pattern declares how its rows relate and how its frames move, so that the generators
// write a frame as copies of one encoded strip, or as fills of one colour per row.
#include "runtime/transport/emulation/framepatterns.h"

#include <algorithm>
#include <iterator>

#include <GenICam/GenericException.h>

namespace OrvSdk::Emulation {
namespace {

constexpr std::uint32_t kMax16 = 0xFFFF;

constexpr Colour Grey(std::uint32_t luma) { return Colour{luma, 128, 128}; }
constexpr Colour Rgb8(std::uint8_t luma, std::uint8_t u, std::uint8_t v) { return Colour{luma * 257u, u, v}; }
constexpr Colour kBlack = Grey(0);
constexpr Colour kWhite = Grey(kMax16);

// ---- encodings ----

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

}  // namespace

const PixelEncoding& EncodingOf(const std::string& pixelFormatName) {
    for (const PixelEncoding& encoding : kEncodings) {
        if (pixelFormatName == encoding.name) return encoding;
    }
    ORV_SDK_THROW(RuntimeException, "The emulated camera cannot produce the pixel format \"" + pixelFormatName + "\"");
}

namespace {

// ---- patterns ----

std::uint32_t Ramp(std::uint64_t position, std::uint64_t length) {
    return length > 1 ? static_cast<std::uint32_t>(position * kMax16 / (length - 1)) : 0;
}

std::uint64_t DiagonalSum(const PatternContext& c, std::uint64_t x, std::uint32_t y) { return x + y + c.frame; }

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

constexpr RowShift kSameRows{1, 1, 0};
constexpr RowShift kDiagonalRows{1, UINT32_MAX, 1};
// A band of squares is the band above shifted by one square.
constexpr RowShift kCheckerRows{kCheckerSquare, 2, kCheckerSquare};

constexpr Pattern kBlackPattern{RowStructure::UniformRows, kSameRows, Motion::Still, 0,
                                [](const PatternContext&, std::uint64_t, std::uint32_t) { return kBlack; }};
constexpr Pattern kWhitePattern{RowStructure::UniformRows, kSameRows, Motion::Still, 0,
                                [](const PatternContext&, std::uint64_t, std::uint32_t) { return kWhite; }};
constexpr Pattern kHorizontalRamp{
    RowStructure::ShiftedRows, kSameRows, Motion::Still, 0,
    [](const PatternContext& c, std::uint64_t x, std::uint32_t) { return Grey(Ramp(x, c.width)); }};
constexpr Pattern kVerticalRamp{
    RowStructure::UniformRows, kSameRows, Motion::Still, 0,
    [](const PatternContext& c, std::uint64_t, std::uint32_t y) { return Grey(Ramp(y, c.height)); }};
constexpr Pattern kHorizontalRampMoving{RowStructure::ShiftedRows, kSameRows, Motion::Changes, 0,
                                        [](const PatternContext& c, std::uint64_t x, std::uint32_t) {
                                            return Grey(Ramp((x + c.frame) % c.width, c.width));
                                        }};
constexpr Pattern kVerticalRampMoving{RowStructure::UniformRows, kSameRows, Motion::Changes, 0,
                                      [](const PatternContext& c, std::uint64_t, std::uint32_t y) {
                                          return Grey(Ramp((y + c.frame) % c.height, c.height));
                                      }};
constexpr Pattern kHorizontalLineMoving{
    RowStructure::UniformRows, kSameRows, Motion::Changes, 0,
    [](const PatternContext& c, std::uint64_t, std::uint32_t y) { return y == c.frame % c.height ? kWhite : kBlack; }};
constexpr Pattern kVerticalLineMoving{
    RowStructure::ShiftedRows, kSameRows, Motion::Changes, 0,
    [](const PatternContext& c, std::uint64_t x, std::uint32_t) { return x == c.frame % c.width ? kWhite : kBlack; }};
constexpr Pattern kColourBar{RowStructure::ShiftedRows, kSameRows, Motion::Still, 0,
                             [](const PatternContext& c, std::uint64_t x, std::uint32_t) {
                                 return kColourBars[x * std::size(kColourBars) / c.width];
                             }};
constexpr Pattern kFrameCounter{RowStructure::ShiftedRows, kSameRows, Motion::Changes, 0,
                                [](const PatternContext& c, std::uint64_t x, std::uint32_t) {
                                    const auto bit =
                                        kCounterBars - 1 - static_cast<std::uint32_t>(x * kCounterBars / c.width);
                                    return (c.frame >> bit) & 1 ? kWhite : kBlack;
                                }};
constexpr Pattern kCheckerboard{RowStructure::ShiftedRows, kCheckerRows, Motion::Still, 0,
                                [](const PatternContext&, std::uint64_t x, std::uint32_t y) {
                                    return (x / kCheckerSquare + y / kCheckerSquare) % 2 == 0 ? kWhite : kBlack;
                                }};
constexpr Pattern kFixedDiagonal8{
    RowStructure::ShiftedRows, kDiagonalRows, Motion::Still, 0,
    [](const PatternContext&, std::uint64_t x, std::uint32_t y) { return Grey(Grey8(x + y)); }};
constexpr Pattern kMovingDiagonal8{
    RowStructure::ShiftedRows, kDiagonalRows, Motion::Slides, 256,
    [](const PatternContext& c, std::uint64_t x, std::uint32_t y) { return Grey(Grey8(DiagonalSum(c, x, y))); }};
constexpr Pattern kMovingDiagonal12{
    RowStructure::ShiftedRows, kDiagonalRows, Motion::Slides, 4096,
    [](const PatternContext& c, std::uint64_t x, std::uint32_t y) { return Grey(Grey12(DiagonalSum(c, x, y))); }};
constexpr Pattern kMovingDiagonalColour{
    RowStructure::ShiftedRows, kDiagonalRows, Motion::Slides, 256,
    [](const PatternContext& c, std::uint64_t x, std::uint32_t y) {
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

}  // namespace

const Pattern& PatternOf(const std::string& testImage) {
    for (const NamedPattern& named : kPatterns) {
        if (testImage == named.testImage) return *named.pattern;
    }
    ORV_SDK_THROW(RuntimeException, "The emulated camera has no pattern for the test image \"" + testImage + "\"");
}

}  // namespace OrvSdk::Emulation
