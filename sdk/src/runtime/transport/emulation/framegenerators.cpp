// The test-image patterns and their encoding into Mono8, Mono16 and YUV422Packed frames.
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
// Colour patterns are in colour in YUV422Packed (full-range BT.601) and show their luma in the
// mono formats; grey patterns have U = V = 128. YUV422Packed is UYVY: U0 Y0 V0 Y1 per pixel
// pair, the chroma the mean of the pair's; a lone last pixel of an odd width is U Y.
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

constexpr std::uint32_t kMaxPixelsPerGroup = 2;

struct PixelEncoding {
    const char* name;
    std::uint32_t bytesPerPixel;
    std::uint32_t pixelsPerGroup;  // pixels that share bytes (the chroma pair of YUV422)
    // Writes `count` (1 to pixelsPerGroup) pixels, count * bytesPerPixel bytes.
    void (*encodeGroup)(std::uint8_t* out, const Colour* pixels, std::uint32_t count);
};

void EncodeMono8(std::uint8_t* out, const Colour* pixels, std::uint32_t) {
    out[0] = static_cast<std::uint8_t>(pixels[0].luma >> 8);
}

void EncodeMono16(std::uint8_t* out, const Colour* pixels, std::uint32_t) {
    out[0] = static_cast<std::uint8_t>(pixels[0].luma & 0xFF);
    out[1] = static_cast<std::uint8_t>(pixels[0].luma >> 8);
}

void EncodeYuv422Packed(std::uint8_t* out, const Colour* pixels, std::uint32_t count) {
    if (count == 1) {
        out[0] = pixels[0].u;
        out[1] = static_cast<std::uint8_t>(pixels[0].luma >> 8);
        return;
    }
    out[0] = static_cast<std::uint8_t>((pixels[0].u + pixels[1].u + 1) / 2);
    out[1] = static_cast<std::uint8_t>(pixels[0].luma >> 8);
    out[2] = static_cast<std::uint8_t>((pixels[0].v + pixels[1].v + 1) / 2);
    out[3] = static_cast<std::uint8_t>(pixels[1].luma >> 8);
}

constexpr PixelEncoding kEncodings[] = {
    {"Mono8", 1, 1, EncodeMono8},
    {"Mono16", 2, 1, EncodeMono16},
    {"YUV422Packed", 2, 2, EncodeYuv422Packed},
};

const PixelEncoding& EncodingOf(const FrameLayout& layout) {
    for (const PixelEncoding& encoding : kEncodings) {
        if (layout.pixelFormatName == encoding.name) return encoding;
    }
    ORV_SDK_THROW(RuntimeException,
                  "The emulated camera cannot produce the pixel format \"" + layout.pixelFormatName + "\"");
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
        encoding.encodeGroup(row + std::size_t{x} * encoding.bytesPerPixel, group, count);
    }
}

// Fills a row with one colour: one group encoded, then copied in doubling runs.
void FillRow(std::uint8_t* row, std::size_t rowBytes, const PixelEncoding& encoding, std::uint32_t width,
             Colour colour) {
    const Colour group[kMaxPixelsPerGroup] = {colour, colour};
    const std::uint32_t count = std::min(encoding.pixelsPerGroup, width);
    encoding.encodeGroup(row, group, count);
    std::size_t filled = std::size_t{count} * encoding.bytesPerPixel;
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
        const std::size_t rowBytes = std::size_t{width} * encoding.bytesPerPixel;
        const PatternContext context{width, layout.height, frameNumber};
        auto* frame = static_cast<std::uint8_t*>(buffer);

        for (std::uint32_t y = 0; y < layout.height; ++y) {
            std::uint8_t* row = frame + rowBytes * y;
            switch (m_pattern.structure) {
            case RowStructure::RepeatedRows:
                if (y == 0 || (m_pattern.band != 0 && y % m_pattern.band == 0)) {
                    EncodeRun(row, encoding, m_pattern, context, y, 0, width);
                } else {
                    std::memcpy(row, row - rowBytes, rowBytes);
                }
                break;
            case RowStructure::UniformRows:
                FillRow(row, rowBytes, encoding, width, m_pattern.at(context, 0, y));
                break;
            case RowStructure::Diagonal:
                // Pixel x of row y is pixel x + group of row y - group: whole groups shift
                // over; the pixels from the last whole group on are computed.
                if (y < group || width <= group) {
                    EncodeRun(row, encoding, m_pattern, context, y, 0, width);
                } else {
                    const std::uint32_t computedFrom = (width - group) / group * group;
                    std::memcpy(row, row - rowBytes * group + std::size_t{group} * encoding.bytesPerPixel,
                                std::size_t{computedFrom} * encoding.bytesPerPixel);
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
    // width * bytesPerPixel fits 64 bits; the row count is compared by division.
    const std::uint64_t rowBytes = std::uint64_t{layout.width} * encoding.bytesPerPixel;
    if (layout.imageSize / rowBytes < layout.height) {
        ORV_SDK_THROW(RuntimeException, "An image size of " + std::to_string(layout.imageSize) +
                                            " bytes is too small for " + std::to_string(layout.width) + " x " +
                                            std::to_string(layout.height) + " pixels of " + layout.pixelFormatName);
    }
}

}  // namespace OrvSdk::Emulation
