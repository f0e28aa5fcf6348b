// The pixel format table and its unpackers: hand-made bytes of each layout with their values.
#include <orvpylonwrapper3x/orvpixelformats.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks the format table and the unpackers against bytes written out by hand. Format looks a
// number up and throws if the table lacks it, so the tests can use the reference without a null
// check and a missing entry ends the test with its number. The tests cover correct unpacking,
// refusals that must leave the output alone, and the table's names, kinds and sizes.
const Orvane::PixelFormatInfo& Format(std::uint32_t value) {
    const Orvane::PixelFormatInfo* format = Orvane::FindPixelFormat(value);
    if (format == nullptr) throw std::runtime_error("no pixel format " + std::to_string(value));
    return *format;
}

// In these numbers bits 16 to 23 give the bits a pixel takes up: 0x08 is 8, and 0x0C is 12 for
// kMono10Packed, whose four pixels fill 6 bytes below.
constexpr std::uint32_t kMono8 = 0x01080001;
constexpr std::uint32_t kMono16 = 0x01100007;
constexpr std::uint32_t kMono10p = 0x010A0046;
constexpr std::uint32_t kMono12p = 0x010C0047;
constexpr std::uint32_t kMono10Packed = 0x010C0004;
constexpr std::uint32_t kMono12Packed = 0x010C0006;
constexpr std::uint32_t kBayerRG8 = 0x01080009;

TEST(PixelFormats, UnpackersGiveTheValuesOfHandMadeBytes) {
    struct Case {
        std::uint32_t format;
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint16_t> values;
    };
    // Two rows traced: for kMono10p, 0x01 plus the low two bits of 0xFE as bits 8 and 9 give
    // 0x201. For kMono12Packed, 0x12 and the low half of 0x43 give 0x123, the high half and the
    // last byte 0x124.
    const Case cases[] = {
        {kMono8, {0x7F, 0x00}, {0x7F, 0x00}},
        {kBayerRG8, {0xFF}, {0xFF}},
        {kMono16, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, 0xFFFF}},
        // Each value's least significant bit first, across byte boundaries.
        {kMono10p, {0x00, 0x54, 0xA5, 0xEA, 0xFF}, {0x000, 0x155, 0x2AA, 0x3FF}},
        {kMono10p, {0x01, 0xFE, 0x0F}, {0x201, 0x3FF}},
        {kMono12p, {0x23, 0x41, 0x12}, {0x123, 0x124}},
        {kMono12p, {0xBC, 0x0A}, {0xABC}},
        // High bits in bytes of their own, both values' low bits in the middle byte.
        {kMono12Packed, {0x12, 0x43, 0x12}, {0x123, 0x124}},
        {kMono12Packed, {0xAB, 0x0C}, {0xABC}},
        {kMono10Packed, {0x00, 0x10, 0x55, 0xAA, 0x32, 0xFF}, {0x000, 0x155, 0x2AA, 0x3FF}},
        {kMono10Packed, {0x80, 0xCD, 0x40}, {0x201, 0x100}},  // bits 2, 3, 6 and 7 unused
    };
    for (const Case& c : cases) {
        const Orvane::PixelFormatInfo& format = Format(c.format);
        SCOPED_TRACE(std::string(format.name) + " " + std::to_string(c.values.size()) + " pixels");
        // Part bytes round up: two 10-bit pixels are 20 bits and need 3 bytes.
        EXPECT_EQ(Orvane::PixelFormatBytes(format, c.values.size()), c.bytes.size());
        // No expected value is 0xEEEE, so a pixel the unpacker skipped would show.
        std::vector<std::uint16_t> values(c.values.size(), 0xEEEE);
        ASSERT_TRUE(Orvane::UnpackPixels(format, c.bytes.data(), c.bytes.size(), values.size(), values.data()));
        EXPECT_EQ(values, c.values);
    }
}

TEST(PixelFormats, UnpackingRefusesTooFewBytesAndColourFormats) {
    std::vector<std::uint16_t> values(4, 0xEEEE);
    const std::uint8_t bytes[6] = {};
    // Two pixels need 3 bytes here and 4 in the next call, so each is one byte short. The RGB8
    // call has its full 6 bytes and is refused for its format alone.
    EXPECT_FALSE(Orvane::UnpackPixels(Format(kMono12p), bytes, 2, 2, values.data()));
    EXPECT_FALSE(Orvane::UnpackPixels(Format(kMono16), bytes, 3, 2, values.data()));
    EXPECT_FALSE(Orvane::UnpackPixels(Format(0x02180014), bytes, 6, 2, values.data()));  // RGB8
    EXPECT_EQ(values, std::vector<std::uint16_t>(4, 0xEEEE));
}

TEST(PixelFormats, TheTableNamesFormatsByTheirNumbers) {
    EXPECT_EQ(Orvane::FindPixelFormat(0x12345678), nullptr);
    EXPECT_STREQ(Format(kMono12p).name, "Mono12p");
    EXPECT_STREQ(Format(kMono12Packed).name, "Mono12Packed");
    EXPECT_EQ(Format(0x02180015).kind, Orvane::PixelKind::Bgr);
    // Sizes far beyond any image do not overflow.
    EXPECT_EQ(Orvane::PixelFormatBytes(Format(kMono16), std::uint64_t{1} << 62), std::uint64_t{1} << 63);
}

}  // namespace
