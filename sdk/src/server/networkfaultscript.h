// A served camera's scripted network faults as it runs: the fate of each stream packet, drawn
// from the seed so that a run repeats exactly, and when the camera stops answering.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/transport/emulation/networkfaults.h"

namespace OrvSdk::Server {

enum class PacketFate {
    Send,
    Lose,
    Hold,  // sent after the packet that follows it
    Duplicate,
};

class NetworkFaultScript {
public:
    explicit NetworkFaultScript(const Emulation::NetworkFaults& faults);

    const Emulation::NetworkFaults& Faults() const { return m_faults; }

    // The stream thread's: what becomes of the next packet sent for the first time.
    PacketFate NextPacket();
    // The stream thread's, before it sends a frame: how many of the frame's packets go out
    // (`packets` unless the camera goes during this frame, or is gone).
    std::uint32_t PacketsOfNextFrame(std::uint32_t packets);

    // The control channel answers nothing: its heartbeat answers stopped, or the camera is gone.
    bool IsSilent() const { return m_silent.load(); }
    bool IsGone() const { return m_gone.load(); }
    // The camera is back from its silence, as after a power cycle: frames count from 0 again.
    void Restart();

private:
    double NextUniform();

    Emulation::NetworkFaults m_faults;
    std::uint64_t m_state;        // the generator's, the stream thread's
    std::uint64_t m_packets = 0;  // sent for the first time
    std::uint64_t m_frames = 0;   // the stream thread's; reset by Restart while no stream runs
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_gone{false};
};

}  // namespace OrvSdk::Server
