// One emulated device as a GigE Vision camera's control channel: the bootstrap registers, the
// features as registers, the description in device memory, the control channel privilege and
// its heartbeat. Respond is the whole GVCP side over bytes, with no socket: the server's GVCP
// thread feeds it every datagram, and tests feed it packets directly.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/transport.h"
#include "server/cameraclock.h"
#include "server/featureregisters.h"
#include "server/genicamdescription.h"
#include "server/gvcppacket.h"
#include "server/streamcontrol.h"

namespace OrvSdk::Server {

struct Endpoint {
    std::uint32_t address = 0;  // IPv4, host byte order
    std::uint16_t port = 0;
    bool operator==(const Endpoint& other) const { return address == other.address && port == other.port; }
};

struct ServedCameraSettings {
    std::uint32_t address = 0;  // the camera's IPv4 address, host byte order
    std::uint32_t subnetMask = 0;
    std::vector<std::string> featureNames;  // the node map's, in its order
    FeatureTraits featureTraits;            // what the description tells of them beyond the nodes
    bool zippedDescription = false;         // the description offered as a zip archive
    // The image layout grabbing would start with now; raises an SDK exception when there is none.
    std::function<FrameLayout()> currentLayout;
    // Sends a datagram to a client before the answer to its command is ready: the pending
    // acknowledge of a slow command. Empty: none is sent.
    std::function<void(const Endpoint&, const std::vector<std::uint8_t>&)> sendEarly;
    // Writes answered that late, each announced by a pending acknowledge: a slow camera.
    std::chrono::milliseconds acknowledgeDelay{0};
};

class ServedCamera {
public:
    using Clock = std::chrono::steady_clock;

    // The device is open, and outlives the camera.
    ServedCamera(ITransportDevice& device, ServedCameraSettings settings, IStreamControl& stream, CameraClock& clock);

    // The answer to a datagram from `from`, or nothing (ignored, or a resend request). Of what
    // was sent to a broadcast address only discovery is answered.
    std::optional<std::vector<std::uint8_t>> Respond(const std::uint8_t* data, std::size_t size, const Endpoint& from,
                                                     Clock::time_point now, bool broadcast = false);
    // Drops the controller whose heartbeat has lapsed (which ends its acquisition).
    void CheckHeartbeat(Clock::time_point now);
    // Back from a power cycle: no controller, no acquisition, the registers as at the start.
    void Restart();

private:
    std::vector<std::uint8_t> Answer(const GvcpCommand& command, const Endpoint& from, Clock::time_point now);
    std::uint16_t ReadMemory(std::uint32_t address, std::uint32_t count, std::vector<std::uint8_t>& data);
    std::uint16_t WriteMemory(std::uint32_t address, const std::uint8_t* data, std::size_t count, const Endpoint& from,
                              Clock::time_point now);
    std::uint16_t ReadWord(std::uint32_t address, std::uint32_t& value);
    std::uint16_t WriteWord(std::uint32_t address, std::uint32_t value, const Endpoint& from, Clock::time_point now);
    std::uint16_t WritePrivilege(std::uint32_t value, const Endpoint& from, Clock::time_point now);
    std::uint16_t WritePacketSize(std::uint32_t value);
    std::uint16_t StartAcquisition();
    void AnnounceSlowCommand();
    bool IsController(const Endpoint& from) const;
    void ReleaseControl();
    StreamDestination Destination();

    ServedCameraSettings m_settings;
    IStreamControl& m_stream;
    CameraClock& m_clock;
    FeatureRegisters m_features;
    std::string m_description;  // as offered: the document, or its zip archive
    // The bootstrap block's fixed contents (strings, URL, counts); the registers with a
    // behaviour of their own are read and written by ReadWord and WriteWord.
    std::array<std::uint8_t, 0x1000> m_bootstrap{};

    // The last write answered: a client that lost the answer sends the same command again, with
    // the same request id, and gets the same answer without the write done twice.
    struct AnsweredWrite {
        Endpoint from;
        std::uint16_t requestId = 0;
        GvcpCommandCode code = GvcpCommandCode::WriteRegister;
        std::vector<std::uint8_t> answer;
    };
    std::optional<AnsweredWrite> m_lastWrite;

    // The command being answered, for its pending acknowledge.
    Endpoint m_requester;
    std::uint16_t m_requestId = 0;
    bool m_requestAcknowledged = false;

    std::optional<Endpoint> m_controller;
    std::uint32_t m_privilege = 0;
    Clock::time_point m_lastHeartbeat{};
    std::uint32_t m_heartbeatTimeout;
    std::uint32_t m_streamPort = 0;
    std::uint32_t m_streamAddress = 0;
    std::uint32_t m_ownPacketSize = 1500;  // without a GevSCPSPacketSize feature
    bool m_doNotFragment = false;
    std::uint32_t m_ownPacketDelay = 0;  // without a GevSCPD feature
    std::uint32_t m_transportLocked = 0;
    std::uint64_t m_latchedTime = 0;
};

}  // namespace OrvSdk::Server
