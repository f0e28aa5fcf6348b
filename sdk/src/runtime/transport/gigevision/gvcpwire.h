// What discovery and the control exchanges both put on the wire: the GVCP command header's
// constants, big-endian fields, and the IPv4 socket addresses they are sent to.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace OrvSdk::GigEVision {

inline constexpr std::uint8_t kGvcpKey = 0x42;
inline constexpr std::uint8_t kFlagAcknowledge = 0x01;

inline std::uint16_t Get16(const std::uint8_t* data) { return static_cast<std::uint16_t>((data[0] << 8) | data[1]); }

inline std::uint32_t Get32(const std::uint8_t* data) { return (std::uint32_t{Get16(data)} << 16) | Get16(data + 2); }

inline void Put16(std::string& bytes, std::uint16_t value) {
    bytes += static_cast<char>(value >> 8);
    bytes += static_cast<char>(value & 0xFF);
}

inline void Put32(std::string& bytes, std::uint32_t value) {
    Put16(bytes, static_cast<std::uint16_t>(value >> 16));
    Put16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
}

// An address and port in host byte order.
inline sockaddr_in SocketAddress(std::uint32_t address, std::uint16_t port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = htonl(address);
    return socketAddress;
}

}  // namespace OrvSdk::GigEVision
