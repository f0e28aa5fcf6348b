// GVSP packet layout with standard (16-bit block, 24-bit packet) ids.
#include "server/gvsppacket.h"

#include <algorithm>
#include <cstring>

namespace OrvSdk::Server {

namespace {

// Lays out the packets of a frame in a buffer the caller owns and returns how many bytes were
// written. BuildGvspPacket derives everything from the frame and the packet id alone, so a packet
// can be built again for a resend in any order, as long as the frame's image is still valid and
// bytesPerPacket is unchanged.
constexpr std::uint32_t kFormatLeader = 1;
constexpr std::uint32_t kFormatTrailer = 2;
constexpr std::uint32_t kFormatPayload = 3;
constexpr std::uint16_t kPayloadTypeImage = 1;
constexpr std::size_t kHeaderSize = 8;

void Put16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 8);
    out[1] = static_cast<std::uint8_t>(value & 0xFF);
}

void Put32(std::uint8_t* out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value >> 16));
    Put16(out + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

void Header(std::uint8_t* out, std::uint16_t status, std::uint16_t blockId, std::uint32_t format,
            std::uint32_t packetId) {
    Put16(out, status);
    Put16(out + 2, blockId);
    // The format takes the top byte and the id the lower 24 bits: payload packet 5 gives
    // 0x03000005.
    Put32(out + 4, (format << 24) | (packetId & 0xFFFFFF));
}

}  // namespace

std::uint32_t GvspPayloadPackets(std::size_t imageSize, std::uint32_t bytesPerPacket) {
    // Rounds up: 3000 bytes at 1464 each give 4463 / 1464 = 3 packets. An empty image gives 0,
    // which makes packet 1 the trailer. bytesPerPacket must not be 0.
    return static_cast<std::uint32_t>((imageSize + bytesPerPacket - 1) / bytesPerPacket);
}

std::size_t BuildGvspPacket(const GvspFrame& frame, std::uint32_t bytesPerPacket, std::uint32_t packetId,
                            std::uint8_t* out) {
    const std::uint32_t payloadPackets = GvspPayloadPackets(frame.imageSize, bytesPerPacket);
    if (packetId == 0) {
        Header(out, 0, frame.blockId, kFormatLeader, 0);
        Put16(out + 8, 0);
        Put16(out + 10, kPayloadTypeImage);
        Put32(out + 12, static_cast<std::uint32_t>(frame.timeStamp >> 32));
        Put32(out + 16, static_cast<std::uint32_t>(frame.timeStamp & 0xFFFFFFFF));
        Put32(out + 20, frame.pixelFormat);
        Put32(out + 24, frame.width);
        Put32(out + 28, frame.height);
        Put32(out + 32, frame.offsetX);
        Put32(out + 36, frame.offsetY);
        Put16(out + 40, 0);
        Put16(out + 42, 0);
        return 44;
    }
    // An id beyond the trailer's also yields the trailer, numbered payloadPackets + 1.
    if (packetId > payloadPackets) {
        Header(out, 0, frame.blockId, kFormatTrailer, payloadPackets + 1);
        // Written as 32 bits, so the two bytes before the 16-bit payload type become zero.
        Put32(out + 8, kPayloadTypeImage);
        Put32(out + 12, frame.height);
        return 16;
    }
    const std::size_t offset = std::size_t{packetId - 1} * bytesPerPacket;
    // The last packet is shorter: of 3000 bytes at 1464 each, packet 3 starts at 2928 and carries
    // 72, which makes 80 with the header.
    const std::size_t size = std::min<std::size_t>(bytesPerPacket, frame.imageSize - offset);
    Header(out, 0, frame.blockId, kFormatPayload, packetId);
    std::memcpy(out + kHeaderSize, frame.image + offset, size);
    return kHeaderSize + size;
}

std::size_t BuildGvspStatusPacket(std::uint16_t status, std::uint16_t blockId, std::uint32_t packetId,
                                  std::uint8_t* out) {
    Header(out, status, blockId, kFormatPayload, packetId);
    return kHeaderSize;
}

}  // namespace OrvSdk::Server
