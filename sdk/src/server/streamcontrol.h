// What the control channel asks of the served camera's stream channel.
#pragma once

#include <cstdint>

namespace OrvSdk::Server {

struct StreamDestination {
    std::uint32_t address = 0;     // IPv4, host byte order
    std::uint16_t port = 0;        // 0: the channel is closed
    std::uint32_t packetSize = 0;  // whole IP datagrams
    bool doNotFragment = false;
    std::uint32_t packetDelayTicks = 0;  // between packets, in camera clock ticks
};

class IStreamControl {
public:
    // Starts the acquisition, sending to the destination; raises an SDK exception when the
    // camera refuses. A running acquisition goes on.
    virtual void Start(const StreamDestination& destination) = 0;
    // Ends the acquisition, if one runs.
    virtual void Stop() = 0;
    // Sends the packets again that the client asks for, or says they are gone.
    virtual void Resend(std::uint64_t blockId, std::uint32_t firstPacket, std::uint32_t lastPacket) = 0;
    // One datagram of the destination's packet size, unless it cannot leave the host whole.
    virtual void SendTestPacket(const StreamDestination& destination) = 0;
    virtual std::uint16_t SourcePort() const = 0;

protected:
    ~IStreamControl() = default;
};

}  // namespace OrvSdk::Server
