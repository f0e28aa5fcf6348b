// The pace of a stream's packets: each packet takes its time on the wire of the link the
// camera emulates (Ethernet framing included), plus the packet delay the client set; a link
// rate of 0 stands for no link limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace OrvSdk::Server {

// "1g" or "10g" in bits per second; nothing for another text.
std::optional<std::uint64_t> ParseLinkRate(const std::string& text);

// What a UDP datagram of `udpPayload` bytes occupies on an Ethernet link: the IP and UDP
// headers, the Ethernet header and check sequence (padded to the shortest frame), the
// preamble and the gap between frames.
std::uint64_t WireBytes(std::size_t udpPayload);

class PacketPacer {
public:
    using Clock = std::chrono::steady_clock;

    PacketPacer(std::uint64_t linkBitsPerSecond, std::uint64_t packetDelayNanoseconds);
    // Waits until a packet of that size may go.
    void Pace(std::size_t udpPayload);

private:
    std::uint64_t m_linkBitsPerSecond;
    std::chrono::nanoseconds m_packetDelay;
    Clock::time_point m_next{};
};

}  // namespace OrvSdk::Server
