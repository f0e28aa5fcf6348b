// The emulated cameras' test images: frame counter, full coverage of the image, encodings,
// pattern values and distinct patterns per entry.
#include "runtime/transport/emulation/framegenerators.h"

#include "runtime/transport/emulation/framepatterns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <GenICam/GenericException.h>

namespace OrvSdk::Emulation {
namespace {

using ::testing::HasSubstr;

const char* const kAllTestImages[] = {
    "Off",
    "Testimage1",
    "Testimage2",
    "Testimage3",
    "Testimage4",
    "Testimage5",
    "Testimage6",
    "Testimage7",
    "Black",
    "White",
    "GreyHorizontalRamp",
    "GreyVerticalRamp",
    "GreyHorizontalRampMoving",
    "GreyVerticalRampMoving",
    "HorzontalLineMoving",
    "VerticalLineMoving",
    "ColorBar",
    "FrameCounter",
    "DeviceSpecific",
    "FixedDiagonalGrayGradient_8Bit",
    "MovingDiagonalGrayGradient_8Bit",
    "MovingDiagonalGrayGradient_12Bit",
    "MovingDiagonalGrayGradientFeatureTest_8Bit",
    "MovingDiagonalGrayGradientFeatureTest_12Bit",
    "MovingDiagonalColorGradient",
};
struct Format {
    const char* name;
    std::uint32_t bitsPerPixel;
    std::uint32_t widthStep;  // a packed format's rows are whole groups of pixels
};

const Format kFormats[] = {
    {"Mono8", 8, 1},       {"Mono8Signed", 8, 1}, {"Mono10", 16, 1},       {"Mono12", 16, 1},       {"Mono16", 16, 1},
    {"Mono10p", 10, 4},    {"Mono12p", 12, 2},    {"Mono10Packed", 12, 2}, {"Mono12Packed", 12, 2}, {"RGB8", 24, 1},
    {"RGB8Packed", 24, 1}, {"BGR8", 24, 1},       {"BGR8Packed", 24, 1},   {"BayerRG8", 8, 1},      {"BayerBG8", 8, 1},
    {"BayerGB8", 8, 1},    {"BayerGR8", 8, 1},    {"YUV422Packed", 16, 1},
};
const char* const kPixelFormats[] = {"Mono8", "Mono16", "YUV422Packed"};

const Format& FormatNamed(const std::string& name) {
    return *std::find_if(std::begin(kFormats), std::end(kFormats), [&](const Format& f) { return name == f.name; });
}

FrameLayout Layout(std::uint32_t width, std::uint32_t height, const std::string& format) {
    const std::uint64_t rowBytes = (std::uint64_t{width} * FormatNamed(format).bitsPerPixel + 7) / 8;
    return FrameLayout{width, height, 0, format, rowBytes * height};
}

std::vector<std::uint8_t> Frame(const std::string& testImage, const FrameLayout& layout, std::uint64_t frame) {
    std::vector<std::uint8_t> buffer(layout.imageSize);
    // Each call makes a new generator, so an image depends only on its name, layout and frame
    // number and not on earlier frames.
    MakeFrameGenerator(testImage)->Generate(buffer.data(), layout, frame);
    return buffer;
}

std::uint16_t Mono16At(const std::vector<std::uint8_t>& frame, const FrameLayout& layout, std::uint32_t x,
                       std::uint32_t y) {
    // Rows follow each other without padding: in an image 50 pixels wide, pixel (17, 5) starts at
    // byte (5 * 50 + 17) * 2 = 534.
    const std::size_t at = (std::size_t{y} * layout.width + x) * 2;
    // The low byte comes first.
    return static_cast<std::uint16_t>(frame[at] | frame[at + 1] << 8);
}

TEST(FrameGenerators, EveryPatternWritesExactlyTheImageAndStartsWithTheFrameNumber) {
    const std::uint64_t frameNumber = 0x0102030405060708;
    for (const char* testImage : kAllTestImages) {
        for (const Format& format : kFormats) {
            // Odd widths leave a lone pixel in YUV422Packed and the Bayer mosaics; 40 rows cross
            // a checkerboard band.
            for (const auto& [width, height] :
                 {std::pair{68u, 40u}, std::pair{15u, 3u}, std::pair{1u, 1u}, std::pair{4u, 5u}}) {
                if (width % format.widthStep != 0) continue;
                SCOPED_TRACE(std::string(testImage) + " " + format.name + " " + std::to_string(width) + "x" +
                             std::to_string(height));
                const FrameLayout layout = Layout(width, height, format.name);
                ASSERT_NO_THROW(CheckFrameLayout(layout));
                // A guard after the image; two different fills must give the same image.
                std::vector<std::uint8_t> zeroFilled(layout.imageSize + 16, 0x00);
                std::vector<std::uint8_t> oneFilled(layout.imageSize + 16, 0xFF);
                const auto generator = MakeFrameGenerator(testImage);
                generator->Generate(zeroFilled.data(), layout, frameNumber);
                generator->Generate(oneFilled.data(), layout, frameNumber);
                for (std::size_t i = layout.imageSize; i < zeroFilled.size(); ++i) {
                    ASSERT_EQ(zeroFilled[i], 0x00) << "written past the image at " << i;
                    ASSERT_EQ(oneFilled[i], 0xFF) << "written past the image at " << i;
                }
                zeroFilled.resize(layout.imageSize);
                oneFilled.resize(layout.imageSize);
                ASSERT_EQ(zeroFilled, oneFilled) << "bytes left unwritten";
                for (std::size_t i = 0; i < std::min<std::size_t>(kFrameCounterBytes, layout.imageSize); ++i) {
                    EXPECT_EQ(zeroFilled[i], 8 - i) << "frame counter byte " << i;
                }
            }
        }
    }
}

// Every pixel through the pattern's colour and the format's encoder, as the patterns define
// them: what the generators' strips and fills must come to.
std::vector<std::uint8_t> ReferenceFrame(const std::string& testImage, const FrameLayout& layout, std::uint64_t frame) {
    const PixelEncoding& encoding = EncodingOf(layout.pixelFormatName);
    const Pattern& pattern = PatternOf(testImage);
    const PatternContext context{layout.width, layout.height, frame};
    const std::size_t rowBytes = RowBytes(encoding, layout.width);
    std::vector<std::uint8_t> bytes(layout.imageSize);
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        for (std::uint32_t x = 0; x < layout.width; x += encoding.pixelsPerGroup) {
            const std::uint32_t count = std::min(encoding.pixelsPerGroup, layout.width - x);
            Colour group[kMaxPixelsPerGroup];
            for (std::uint32_t i = 0; i < count; ++i) group[i] = pattern.at(context, x + i, y);
            encoding.encodeGroup(bytes.data() + rowBytes * y + BytesBefore(encoding, x), group, count, y);
        }
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(kFrameCounterBytes, bytes.size()); ++i) {
        bytes[i] = static_cast<std::uint8_t>(frame >> (8 * i));
    }
    return bytes;
}

// One generator per case, as a stream keeps it: the frames follow each other and the sizes
// change under it. Heights cross the checkerboard's bands, frames cross the diagonals' wraps.
TEST(FrameGenerators, FramesEqualThePixelByPixelReference) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{68, 40}, {15, 3}, {1, 1}, {4, 70}, {300, 9}, {7, 33}};
    for (const char* testImage : kAllTestImages) {
        for (const Format& format : kFormats) {
            const auto generator = MakeFrameGenerator(testImage);
            for (const auto& [width, height] : sizes) {
                if (width % format.widthStep != 0) continue;
                const FrameLayout layout = Layout(width, height, format.name);
                for (const std::uint64_t frame : {0ull, 1ull, 255ull, 4097ull, 0x0102030405060708ull}) {
                    SCOPED_TRACE(std::string(testImage) + " " + format.name + " " + std::to_string(width) + "x" +
                                 std::to_string(height) + " frame " + std::to_string(frame));
                    std::vector<std::uint8_t> generated(layout.imageSize);
                    generator->Generate(generated.data(), layout, frame);
                    ASSERT_EQ(generated, ReferenceFrame(testImage, layout, frame));
                }
            }
        }
    }
}

// Frames taller than a sliding diagonal's period are written as runs of one block of rows: a
// frame's first row within the block, the block's wrap, the rows past the last whole block,
// and a block made anew when the size changes under the generator.
TEST(FrameGenerators, FramesTallerThanTheirRowRepeatEqualThePixelByPixelReference) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{8, 300}, {15, 520}, {4, 257}, {8, 300}};
    for (const char* testImage : {"Off", "MovingDiagonalColorGradient", "Testimage3", "Testimage5"}) {
        for (const Format& format : kFormats) {
            const auto generator = MakeFrameGenerator(testImage);
            for (const auto& [width, height] : sizes) {
                if (width % format.widthStep != 0) continue;
                const FrameLayout layout = Layout(width, height, format.name);
                for (const std::uint64_t frame : {0ull, 1ull, 255ull, 256ull, 257ull, 0x0102030405060708ull}) {
                    SCOPED_TRACE(std::string(testImage) + " " + format.name + " " + std::to_string(width) + "x" +
                                 std::to_string(height) + " frame " + std::to_string(frame));
                    std::vector<std::uint8_t> generated(layout.imageSize);
                    generator->Generate(generated.data(), layout, frame);
                    ASSERT_EQ(generated, ReferenceFrame(testImage, layout, frame));
                }
            }
        }
    }
}

TEST(FrameGenerators, EntriesWithoutAGigEPatternNameShowDistinctPatterns) {
    const char* const entries[] = {"Off",        "Testimage1", "Testimage2", "Testimage3",
                                   "Testimage4", "Testimage5", "Testimage6", "Testimage7"};
    for (const char* format : kPixelFormats) {
        const FrameLayout layout = Layout(96, 64, format);
        std::vector<std::vector<std::uint8_t>> frames;
        // One frame number for all entries, so the counter bytes agree and a difference can only
        // come from the pattern.
        for (const char* entry : entries) frames.push_back(Frame(entry, layout, 77));
        for (std::size_t a = 0; a < frames.size(); ++a) {
            // Starting at a + 1 compares each pair once, 28 pairs of the eight entries per format.
            for (std::size_t b = a + 1; b < frames.size(); ++b) {
                EXPECT_NE(frames[a], frames[b]) << entries[a] << " and " << entries[b] << " in " << format;
            }
        }
    }
}

TEST(FrameGenerators, MovingPatternsMoveAndFixedOnesStay) {
    const FrameLayout layout = Layout(64, 48, "Mono8");
    const auto pixels = [&](const char* testImage, std::uint64_t frame) {
        auto bytes = Frame(testImage, layout, frame);
        // The counter differs between frames 9 and 10 whatever the pattern does, so its bytes must
        // go, or a fixed pattern would seem to move.
        bytes.erase(bytes.begin(), bytes.begin() + kFrameCounterBytes);
        return bytes;
    };
    for (const char* moving : {"Off", "Testimage3", "Testimage4", "Testimage6", "GreyHorizontalRampMoving",
                               "GreyVerticalRampMoving", "HorzontalLineMoving", "MovingDiagonalColorGradient"}) {
        // The frames are neighbours, so a moving pattern has to change with every single step
        // tested here.
        EXPECT_NE(pixels(moving, 9), pixels(moving, 10)) << moving;
    }
    for (const char* fixed :
         {"Testimage1", "Testimage2", "Testimage5", "Testimage7", "Black", "White", "FixedDiagonalGrayGradient_8Bit"}) {
        EXPECT_EQ(pixels(fixed, 9), pixels(fixed, 10)) << fixed;
    }
}

TEST(FrameGenerators, DiagonalGradientsHaveTheirDefinedValuesInEveryFormat) {
    const std::uint64_t f = 250;  // the gradient wraps within the first rows
    const FrameLayout mono8 = Layout(300, 20, "Mono8");
    const FrameLayout mono16 = Layout(300, 20, "Mono16");
    // The odd width leaves a last pixel without a partner, which the colour check treats apart.
    const FrameLayout yuv = Layout(301, 20, "YUV422Packed");
    const auto off8 = Frame("Off", mono8, f);
    const auto off16 = Frame("Off", mono16, f);
    const auto offYuv = Frame("Off", yuv, f);
    const auto colourYuv = Frame("MovingDiagonalColorGradient", yuv, f);
    // The 12-bit gradient wraps at 4096, so frame 4000 brings the wrap into the image where x + y
    // reaches 96.
    const auto deep16 = Frame("Testimage3", mono16, 4000);
    for (std::uint32_t y = 1; y < mono8.height; ++y) {  // row 0 begins with the counter
        for (std::uint32_t x = 0; x < mono8.width; ++x) {
            // With f = 250, pixel (5, 1) gives 256 and wraps to 0.
            const auto grey = static_cast<std::uint8_t>((x + y + f) & 0xFF);
            ASSERT_EQ(off8[std::size_t{y} * mono8.width + x], grey) << x << "," << y;
            // Multiplying by 257 repeats the byte in both halves: 0xAB becomes 0xABAB, and 255
            // becomes 0xFFFF.
            ASSERT_EQ(Mono16At(off16, mono16, x, y), grey * 257) << x << "," << y;
            const std::uint32_t grey12 = (x + y + 4000) & 0xFFF;
            // The top four bits are repeated below the value, so 0xABC becomes 0xABCA and 0xFFF
            // reaches 0xFFFF.
            ASSERT_EQ(Mono16At(deep16, mono16, x, y), (grey12 << 4) | (grey12 >> 8)) << x << "," << y;
        }
        for (std::uint32_t x = 0; x < yuv.width; ++x) {
            const std::size_t at = (std::size_t{y} * yuv.width + x) * 2;
            // Each pixel has a chroma byte followed by its luma byte; 128 is the neutral chroma,
            // meaning no colour.
            ASSERT_EQ(offYuv[at], 128) << "chroma " << x << "," << y;
            ASSERT_EQ(offYuv[at + 1], static_cast<std::uint8_t>((x + y + f) & 0xFF)) << "luma " << x << "," << y;
        }
        // In colour: U of a pixel is (x + y + f) mod 256, V is 255 - U; a pair carries their
        // means as U Y V Y, the lone last pixel of the odd width as U Y.
        for (std::uint32_t x = 0; x < yuv.width; x += 2) {
            const std::size_t at = (std::size_t{y} * yuv.width + x) * 2;
            const std::uint32_t u0 = (x + y + f) & 0xFF;
            // The lone pixel has nothing to average with, so its U is its own value, and there is
            // no V to check.
            if (x + 1 == yuv.width) {
                ASSERT_EQ(colourYuv[at], u0) << "lone U " << x << "," << y;
                continue;
            }
            // Wraps on its own, before averaging: a pair of 255 and 0 has the mean 128.
            const std::uint32_t u1 = (x + 1 + y + f) & 0xFF;
            ASSERT_EQ(colourYuv[at], (u0 + u1 + 1) / 2) << "U " << x << "," << y;
            // The sum of (255 - u0) and (255 - u1), halved and rounded up like U: for 10 and 11, U
            // is 11 and V is 245.
            ASSERT_EQ(colourYuv[at + 2], (510 - u0 - u1 + 1) / 2) << "V " << x << "," << y;
            ASSERT_EQ(colourYuv[at + 3], u1) << "Y " << x + 1 << "," << y;
        }
    }
}

TEST(FrameGenerators, Mono16UsesTheFullRange) {
    const FrameLayout layout = Layout(50, 10, "Mono16");
    const auto ramp = Frame("Testimage1", layout, 1);
    EXPECT_EQ(Mono16At(ramp, layout, 0, 1), 0);
    // The ramp spans the image width, so the last of the 50 columns reaches the maximum. Row 1 is
    // read because the counter covers the first pixels of row 0.
    EXPECT_EQ(Mono16At(ramp, layout, 49, 1), 0xFFFF);
    const auto white = Frame("White", layout, 1);
    EXPECT_EQ(Mono16At(white, layout, 17, 5), 0xFFFF);
}

std::vector<std::uint8_t> Bytes(const std::vector<std::uint8_t>& frame, std::size_t at, std::size_t count) {
    return {frame.begin() + static_cast<std::ptrdiff_t>(at), frame.begin() + static_cast<std::ptrdiff_t>(at + count)};
}

// The last row of small frames (the first bytes hold the frame counter), worked out by hand
// from the layouts: the ramp of 4 pixels is 0, 1/3, 2/3 and 1 of the range (10 bits: 0,
// 0x155, 0x2AA, 0x3FF; 12 bits: 0, 0x555, 0xAAA, 0xFFF), the 12-bit diagonal of frame 0x120
// has 0x123 and 0x124 in row 3.
TEST(FrameGenerators, EncodersWriteTheKnownBytesOfEachLayout) {
    struct Case {
        const char* format;
        const char* testImage;
        std::uint32_t width;
        std::uint64_t frame;
        std::vector<std::uint8_t> row3;
    };
    const Case cases[] = {
        {"Mono8Signed", "Testimage1", 4, 0, {0x80, 0xD5, 0x2A, 0x7F}},
        {"Mono10", "Testimage1", 4, 0, {0x00, 0x00, 0x55, 0x01, 0xAA, 0x02, 0xFF, 0x03}},
        {"Mono12", "Testimage3", 2, 0x120, {0x23, 0x01, 0x24, 0x01}},
        {"Mono10p", "Testimage1", 4, 0, {0x00, 0x54, 0xA5, 0xEA, 0xFF}},
        {"Mono12p", "Testimage3", 2, 0x120, {0x23, 0x41, 0x12}},
        {"Mono12p", "Testimage1", 4, 0, {0x00, 0x50, 0x55, 0xAA, 0xFA, 0xFF}},
        {"Mono10Packed", "Testimage1", 4, 0, {0x00, 0x10, 0x55, 0xAA, 0x32, 0xFF}},
        {"Mono12Packed", "Testimage3", 2, 0x120, {0x12, 0x43, 0x12}},
        {"Mono12Packed", "White", 2, 0, {0xFF, 0xFF, 0xFF}},
        {"RGB8", "White", 2, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"BGR8", "Testimage1", 2, 0, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.testImage);
        const FrameLayout layout = Layout(c.width, 4, c.format);
        const std::size_t rowBytes = layout.imageSize / layout.height;
        ASSERT_EQ(rowBytes, c.row3.size());
        EXPECT_EQ(Bytes(Frame(c.testImage, layout, c.frame), rowBytes * 3, rowBytes), c.row3);
    }
}

// One pixel per bar: white, yellow, cyan, green, magenta, red, blue, black, each channel
// near 0 or 255 (the bars pass through 8-bit YUV); the mosaics take one channel of the same.
TEST(FrameGenerators, ColourFormatsShowTheColourBarsInTheirChannelOrder) {
    const int nominal[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                               {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    const FrameLayout rgbLayout = Layout(8, 4, "RGB8");
    const auto rgb = Frame("ColorBar", rgbLayout, 0);
    const auto bgr = Frame("ColorBar", Layout(8, 4, "BGR8"), 0);
    for (std::uint32_t x = 0; x < 8; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
            const std::size_t at = 24 + std::size_t{x} * 3;  // row 1
            EXPECT_NEAR(rgb[at + static_cast<std::size_t>(channel)], nominal[x][channel], 2) << x << " " << channel;
            EXPECT_EQ(bgr[at + 2 - static_cast<std::size_t>(channel)], rgb[at + static_cast<std::size_t>(channel)]);
        }
    }
    // The channel (0 red, 1 green, 2 blue) of each pixel of the top left 2 x 2 cell.
    const std::pair<const char*, std::array<int, 4>> mosaics[] = {
        {"BayerRG8", {0, 1, 1, 2}}, {"BayerBG8", {2, 1, 1, 0}}, {"BayerGB8", {1, 2, 0, 1}}, {"BayerGR8", {1, 0, 2, 1}}};
    for (const auto& [format, cell] : mosaics) {
        const auto mosaic = Frame("ColorBar", Layout(8, 4, format), 0);
        for (std::uint32_t y = 1; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 8; ++x) {
                const auto channel = static_cast<std::size_t>(cell[(y % 2) * 2 + x % 2]);
                EXPECT_EQ(mosaic[y * 8 + x], rgb[(std::size_t{y} * 8 + x) * 3 + channel])
                    << format << " " << x << "," << y;
            }
        }
    }
}

TEST(FrameGenerators, GreyPatternsHaveNoChromaAndColourBarsHave) {
    const FrameLayout layout = Layout(64, 8, "YUV422Packed");
    const auto chromaBytes = [&](const std::vector<std::uint8_t>& frame) {
        std::vector<std::uint8_t> chroma;
        // Starts behind the counter, whose bytes are no chroma, and steps over the luma bytes in
        // between.
        for (std::size_t at = kFrameCounterBytes; at < frame.size(); at += 2) chroma.push_back(frame[at]);
        return chroma;
    };
    for (const char* grey : {"Off", "Testimage1", "Testimage2", "Testimage3", "Testimage4", "Testimage5", "Testimage6",
                             "White", "HorzontalLineMoving"}) {
        for (std::uint8_t chroma : chromaBytes(Frame(grey, layout, 3))) ASSERT_EQ(chroma, 128) << grey;
    }
    const auto bars = chromaBytes(Frame("ColorBar", layout, 3));
    // Asks only that some chroma byte differs from 128, since bars without colour may be neutral.
    EXPECT_NE(std::count(bars.begin(), bars.end(), 128), static_cast<std::ptrdiff_t>(bars.size()));
}

TEST(FrameGenerators, CheckerboardSquaresAlternate) {
    const FrameLayout layout = Layout(64, 64, "Mono8");
    const auto board = Frame("Testimage5", layout, 1);
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return board[std::size_t{y} * 64 + x]; };
    EXPECT_EQ(at(10, 10), 255);
    EXPECT_EQ(at(40, 10), 0);
    EXPECT_EQ(at(10, 40), 0);
    EXPECT_EQ(at(40, 40), 255);
    // The squares are 32 pixels wide: column 31 is the last of the first square and column 32
    // begins the next.
    EXPECT_EQ(at(31, 31), 255);
    EXPECT_EQ(at(32, 31), 0);
}

TEST(FrameGenerators, RefusesWhatItCannotProduce) {
    try {
        MakeFrameGenerator("Testimage9");
        FAIL() << "no exception";
    } catch (const GenICam::RuntimeException& error) {
        EXPECT_THAT(error.GetDescription(), HasSubstr("\"Testimage9\""));
    }
    struct Case {
        FrameLayout layout;
        const char* text;
    };
    const Case cases[] = {
        {FrameLayout{16, 16, 0, "Mono14", 512}, "\"Mono14\""},
        {FrameLayout{18, 16, 0, "Mono10p", 360}, "Mono10p only in widths divisible by 4, not 18"},
        {FrameLayout{0, 16, 0, "Mono8", 256}, "0 x 16"},
        {FrameLayout{16, 16, 0, "Mono16", 511}, "511 bytes is too small for 16 x 16 pixels of Mono16"},
    };
    for (const Case& c : cases) {
        try {
            CheckFrameLayout(c.layout);
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const GenICam::RuntimeException& error) {
            EXPECT_THAT(error.GetDescription(), HasSubstr(c.text));
        }
    }
    EXPECT_NO_THROW(CheckFrameLayout(FrameLayout{16, 16, 0, "Mono16", 512}));
}

}  // namespace
}  // namespace OrvSdk::Emulation
