// The emulated cameras' test images: frame counter, full coverage of the image, encodings,
// pattern values and distinct patterns per entry.
#include "runtime/transport/emulation/framegenerators.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <GenICam/GenericException.h>

namespace OrvSdk::Emulation {
namespace {

using ::testing::HasSubstr;

// Generates test images into plain buffers and checks their bytes against values worked out here.
// Layout computes the buffer size for a format, Frame makes one image in it, and Mono16At reads a
// pixel back. The frame number overwrites the first bytes of each image, so tests of pixel values
// look at later rows or skip those bytes. The names listed here feed the test of coverage and
// bounds, so a new pattern is covered by it only once it is added.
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
const char* const kPixelFormats[] = {"Mono8", "Mono16", "YUV422Packed"};

FrameLayout Layout(std::uint32_t width, std::uint32_t height, const std::string& format) {
    // Any name but Mono8 counts as two bytes per pixel, which holds for the other two formats used
    // here: 70 x 40 pixels of Mono16 give 5600 bytes.
    const std::uint64_t bytesPerPixel = format == "Mono8" ? 1 : 2;
    return FrameLayout{width, height, 0, format, std::uint64_t{width} * height * bytesPerPixel};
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
    // All eight bytes differ, so a wrong byte order or a cut number shows up.
    const std::uint64_t frameNumber = 0x0102030405060708;
    for (const char* testImage : kAllTestImages) {
        for (const char* format : kPixelFormats) {
            // Odd widths leave a lone pixel in YUV422Packed; 40 rows cross a checkerboard band.
            for (const auto& [width, height] : {std::pair{70u, 40u}, std::pair{15u, 3u}, std::pair{1u, 1u}}) {
                SCOPED_TRACE(std::string(testImage) + " " + format + " " + std::to_string(width) + "x" +
                             std::to_string(height));
                const FrameLayout layout = Layout(width, height, format);
                // A guard after the image; two different fills must give the same image.
                std::vector<std::uint8_t> zeroFilled(layout.imageSize + 16, 0x00);
                // A byte the generator skips would stay 0x00 in one buffer and 0xFF in the other,
                // and the comparison below would find it.
                std::vector<std::uint8_t> oneFilled(layout.imageSize + 16, 0xFF);
                const auto generator = MakeFrameGenerator(testImage);
                generator->Generate(zeroFilled.data(), layout, frameNumber);
                // The same generator writes the same frame twice, so generating must not change
                // what it produces next.
                generator->Generate(oneFilled.data(), layout, frameNumber);
                for (std::size_t i = layout.imageSize; i < zeroFilled.size(); ++i) {
                    ASSERT_EQ(zeroFilled[i], 0x00) << "written past the image at " << i;
                    ASSERT_EQ(oneFilled[i], 0xFF) << "written past the image at " << i;
                }
                // The guards differ by design and have to go before the images are compared.
                zeroFilled.resize(layout.imageSize);
                oneFilled.resize(layout.imageSize);
                ASSERT_EQ(zeroFilled, oneFilled) << "bytes left unwritten";
                // An image can be shorter than the counter: 1 x 1 pixel of Mono8 has one byte,
                // which then holds just the lowest byte of the number, 8.
                for (std::size_t i = 0; i < std::min<std::size_t>(kFrameCounterBytes, layout.imageSize); ++i) {
                    EXPECT_EQ(zeroFilled[i], 8 - i) << "frame counter byte " << i;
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
    // Each layout breaks one rule: an unsupported format, a width of zero despite enough bytes,
    // and a size one byte short of 16 * 16 * 2 = 512.
    const Case cases[] = {
        {FrameLayout{16, 16, 0, "Mono12", 512}, "\"Mono12\""},
        {FrameLayout{0, 16, 0, "Mono8", 256}, "0 x 16"},
        {FrameLayout{16, 16, 0, "Mono16", 511}, "511 bytes is too small for 16 x 16 pixels of Mono16"},
    };
    for (const Case& c : cases) {
        try {
            CheckFrameLayout(c.layout);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const GenICam::RuntimeException& error) {
            EXPECT_THAT(error.GetDescription(), HasSubstr(c.text));
        }
    }
    // The exact size is enough; no spare byte is asked for.
    EXPECT_NO_THROW(CheckFrameLayout(FrameLayout{16, 16, 0, "Mono16", 512}));
}

}  // namespace
}  // namespace OrvSdk::Emulation
