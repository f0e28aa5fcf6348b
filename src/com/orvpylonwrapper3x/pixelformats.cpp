// The pixel format table and the unpackers of its layouts.
#include "orvpylonwrapper3x/orvpixelformats.h"

namespace Orvane {
namespace {

// After the kind come the bits a pixel occupies, its significant bits, the channels and the
// packing: Mono10Packed occupies 12 bits for 10 significant ones. A one-channel row without
// packing must occupy 8 or 16 bits, because UnpackWhole reads any width but 8 as two bytes.
constexpr PixelFormatInfo kPixelFormats[] = {
    {"Mono8", 0x01080001, PixelKind::Mono, 8, 8, 1, PixelPacking::None},
    {"Mono10", 0x01100003, PixelKind::Mono, 16, 10, 1, PixelPacking::None},
    {"Mono12", 0x01100005, PixelKind::Mono, 16, 12, 1, PixelPacking::None},
    {"Mono14", 0x01100025, PixelKind::Mono, 16, 14, 1, PixelPacking::None},
    {"Mono16", 0x01100007, PixelKind::Mono, 16, 16, 1, PixelPacking::None},
    {"Mono10p", 0x010A0046, PixelKind::Mono, 10, 10, 1, PixelPacking::LsbFirst},
    {"Mono12p", 0x010C0047, PixelKind::Mono, 12, 12, 1, PixelPacking::LsbFirst},
    {"Mono10Packed", 0x010C0004, PixelKind::Mono, 12, 10, 1, PixelPacking::GigE},
    {"Mono12Packed", 0x010C0006, PixelKind::Mono, 12, 12, 1, PixelPacking::GigE},
    {"BayerGR8", 0x01080008, PixelKind::Bayer, 8, 8, 1, PixelPacking::None},
    {"BayerRG8", 0x01080009, PixelKind::Bayer, 8, 8, 1, PixelPacking::None},
    {"BayerGB8", 0x0108000A, PixelKind::Bayer, 8, 8, 1, PixelPacking::None},
    {"BayerBG8", 0x0108000B, PixelKind::Bayer, 8, 8, 1, PixelPacking::None},
    {"RGB8", 0x02180014, PixelKind::Rgb, 24, 8, 3, PixelPacking::None},
    {"BGR8", 0x02180015, PixelKind::Bgr, 24, 8, 3, PixelPacking::None},
    {"YUV422Packed", 0x0210001F, PixelKind::Uyvy, 16, 8, 2, PixelPacking::None},
};

void UnpackWhole(const PixelFormatInfo& format, const std::uint8_t* bytes, std::uint64_t pixelCount,
                 std::uint16_t* out) {
    for (std::uint64_t i = 0; i < pixelCount; ++i) {
        // Two-byte pixels are little-endian: 0x34, 0x12 gives 0x1234. Bits above the format's
        // depth are not masked off.
        out[i] = format.bitsPerPixel == 8 ? bytes[i] : static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
}

void UnpackLsbFirst(const PixelFormatInfo& format, const std::uint8_t* bytes, std::uint64_t pixelCount,
                    std::uint16_t* out) {
    const std::uint32_t mask = (1u << format.bitDepth) - 1;
    std::uint32_t pending = 0;
    std::uint32_t pendingBits = 0;
    for (std::uint64_t i = 0; i < pixelCount; ++i) {
        // Bytes are fetched only when the pending bits fall short, so reading ends with the last
        // byte that PixelFormatBytes counts. For Mono10p, 0x34 and 0x12 make 0x1234: the pixel is
        // 0x234, and the 6 bits left (0x04) start the next one.
        while (pendingBits < format.bitDepth) {
            pending |= std::uint32_t{*bytes++} << pendingBits;
            pendingBits += 8;
        }
        out[i] = static_cast<std::uint16_t>(pending & mask);
        pending >>= format.bitDepth;
        pendingBits -= format.bitDepth;
    }
}

void UnpackGigE(const PixelFormatInfo& format, const std::uint8_t* bytes, std::uint64_t pixelCount,
                std::uint16_t* out) {
    const std::uint32_t lowBits = format.bitDepth - 8;
    const std::uint32_t lowMask = (1u << lowBits) - 1;
    for (std::uint64_t i = 0; i < pixelCount; ++i) {
        // Two pixels share three bytes: the outer ones hold their high 8 bits, the middle one the
        // low bits of both. Pixel 5 is the odd one of the group at byte 6.
        const std::uint8_t* group = bytes + i / 2 * 3;
        const std::uint32_t high = i % 2 == 0 ? group[0] : group[2];
        // The even pixel's low bits start at bit 0 of the middle byte, the odd one's at bit 4. At
        // depth 12, 0xAB 0xCD 0xEF gives 0xABD and 0xEFC; at depth 10 the mask keeps two bits,
        // giving 0x2AD and 0x3BC.
        const std::uint32_t low = (i % 2 == 0 ? group[1] : group[1] >> 4) & lowMask;
        out[i] = static_cast<std::uint16_t>(high << lowBits | low);
    }
}

}  // namespace

// The result points into the static table, so the caller must not free it; an unlisted value gives
// null.
const PixelFormatInfo* FindPixelFormat(std::uint32_t value) {
    for (const PixelFormatInfo& format : kPixelFormats) {
        if (format.value == value) return &format;
    }
    return nullptr;
}

// A last partial byte counts as whole: 13 pixels of 10 bits take 10 + 7 = 17 bytes.
std::uint64_t PixelFormatBytes(const PixelFormatInfo& format, std::uint64_t pixelCount) {
    // Whole groups of eight pixels first, so that no product overflows.
    return pixelCount / 8 * format.bitsPerPixel + (pixelCount % 8 * format.bitsPerPixel + 7) / 8;
}

bool UnpackPixels(const PixelFormatInfo& format, const std::uint8_t* bytes, std::uint64_t size,
                  std::uint64_t pixelCount, std::uint16_t* out) {
    // This check keeps the unpackers, which test no bounds themselves, inside the input; out must
    // have room for pixelCount values. On refusal nothing is written.
    if (format.channels != 1 || size < PixelFormatBytes(format, pixelCount)) return false;
    switch (format.packing) {
    case PixelPacking::None:
        UnpackWhole(format, bytes, pixelCount, out);
        break;
    case PixelPacking::LsbFirst:
        UnpackLsbFirst(format, bytes, pixelCount, out);
        break;
    case PixelPacking::GigE:
        UnpackGigE(format, bytes, pixelCount, out);
        break;
    }
    return true;
}

}  // namespace Orvane
