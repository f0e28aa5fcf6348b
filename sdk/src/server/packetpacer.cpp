// Packet pacing: a deadline that advances by each packet's wire time; the thread sleeps only
// when it is well ahead of it, as the system's timers cannot wait a few microseconds, and
// sends at once while it is a little behind, to make up for the timers' oversleeping.
#include "server/packetpacer.h"

#include <algorithm>
#include <thread>

namespace OrvSdk::Server {

namespace {

constexpr std::uint64_t kIpUdpHeaders = 28;
constexpr std::uint64_t kEthernetHeaderAndCheck = 18;
constexpr std::uint64_t kShortestEthernetFrame = 64;
constexpr std::uint64_t kPreambleAndGap = 20;
constexpr auto kSleepAhead = std::chrono::microseconds(200);

}  // namespace

std::optional<std::uint64_t> ParseLinkRate(const std::string& text) {
    if (text == "1g") return std::uint64_t{1000000000};
    if (text == "10g") return std::uint64_t{10000000000};
    return std::nullopt;
}

std::uint64_t WireBytes(std::size_t udpPayload) {
    return std::max<std::uint64_t>(udpPayload + kIpUdpHeaders + kEthernetHeaderAndCheck, kShortestEthernetFrame) +
           kPreambleAndGap;
}

PacketPacer::PacketPacer(std::uint64_t linkBitsPerSecond, std::uint64_t packetDelayNanoseconds)
    : m_linkBitsPerSecond(linkBitsPerSecond), m_packetDelay(packetDelayNanoseconds) {}

void PacketPacer::Pace(std::size_t udpPayload) {
    if (m_linkBitsPerSecond == 0 && m_packetDelay.count() == 0) return;
    const Clock::time_point now = Clock::now();
    // A stream that paused (between frames) starts afresh, with no credit to spend; one that
    // overslept a little catches up.
    if (now - m_next > kSleepAhead) m_next = now;
    if (m_next - now > kSleepAhead) std::this_thread::sleep_until(m_next);
    std::chrono::nanoseconds wireTime{0};
    if (m_linkBitsPerSecond != 0) {
        wireTime = std::chrono::nanoseconds(WireBytes(udpPayload) * 8 * 1000000000 / m_linkBitsPerSecond);
    }
    m_next += wireTime + m_packetDelay;
}

}  // namespace OrvSdk::Server
