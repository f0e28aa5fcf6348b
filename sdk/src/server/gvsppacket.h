// GVSP packets of one frame as pure functions: the leader (id 0), the payload packets (1 to n,
// each but the last carrying the same number of image bytes) and the trailer (n + 1), with
// standard ids, and the header-only packet that says a packet cannot be sent again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace OrvSdk::Server {

// IP, UDP and GVSP headers: what a packet size counts besides the image bytes.
inline constexpr std::uint32_t kGvspOverhead = 36;
inline constexpr std::uint32_t kIpUdpHeaders = 28;
inline constexpr std::uint16_t kGvspPacketUnavailable = 0x800C;
// Room for the largest packet a packet size (16 bits) allows.
inline constexpr std::size_t kMaxGvspPacket = 65536;

struct GvspFrame {
    std::uint16_t blockId = 0;  // 1 to 65535
    std::uint64_t timeStamp = 0;
    std::uint32_t pixelFormat = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t offsetX = 0;
    std::uint32_t offsetY = 0;
    const std::uint8_t* image = nullptr;
    std::size_t imageSize = 0;
};

// Payload packets of a frame at `bytesPerPacket` image bytes each (at least 1).
std::uint32_t GvspPayloadPackets(std::size_t imageSize, std::uint32_t bytesPerPacket);
// Writes packet `packetId` of the frame (0 to payload packets + 1) to `out`, which holds
// kMaxGvspPacket bytes; returns its size.
std::size_t BuildGvspPacket(const GvspFrame& frame, std::uint32_t bytesPerPacket, std::uint32_t packetId,
                            std::uint8_t* out);
// A header alone, with an error status, for a packet of a block.
std::size_t BuildGvspStatusPacket(std::uint16_t status, std::uint16_t blockId, std::uint32_t packetId,
                                  std::uint8_t* out);

}  // namespace OrvSdk::Server
