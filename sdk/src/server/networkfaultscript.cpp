// A splitmix64 generator rather than a standard distribution: its numbers are the same with
// every standard library, so a seed names the same run everywhere.
#include "server/networkfaultscript.h"

namespace OrvSdk::Server {

NetworkFaultScript::NetworkFaultScript(const Emulation::NetworkFaults& faults)
    : m_faults(faults), m_state(faults.seed) {}

double NetworkFaultScript::NextUniform() {
    m_state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t mixed = m_state;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    mixed ^= mixed >> 31;
    return static_cast<double>(mixed >> 11) * 0x1.0p-53;
}

PacketFate NetworkFaultScript::NextPacket() {
    const std::uint64_t index = m_packets++;
    if (m_faults.burstEvery != 0 && index % m_faults.burstEvery >= m_faults.burstEvery - m_faults.burstLength)
        return PacketFate::Lose;
    // Each draw is taken whether or not its fault is scripted, so that adding one fault keeps
    // the others' packets.
    const double loss = NextUniform();
    const double reorder = NextUniform();
    const double duplicate = NextUniform();
    if (loss < m_faults.lossRatio) return PacketFate::Lose;
    if (reorder < m_faults.reorderRatio) return PacketFate::Hold;
    if (duplicate < m_faults.duplicateRatio) return PacketFate::Duplicate;
    return PacketFate::Send;
}

std::uint32_t NetworkFaultScript::PacketsOfNextFrame(std::uint32_t packets) {
    if (m_gone) return 0;
    const std::uint64_t frame = m_frames++;
    if (m_faults.heartbeatStopsAfterFrames != 0 && frame == m_faults.heartbeatStopsAfterFrames) m_silent = true;
    if (m_faults.goneAfterFrames != 0 && frame == m_faults.goneAfterFrames) {
        // Gone mid-frame: half of it has left.
        m_silent = true;
        m_gone = true;
        return packets / 2;
    }
    return packets;
}

void NetworkFaultScript::Restart() {
    m_frames = 0;
    m_gone = false;
    m_silent = false;
}

}  // namespace OrvSdk::Server
