// The control thread polls the camera's sockets with a short timeout, so that a lapsed
// heartbeat is noticed while no datagram arrives.
#include "server/cameraserver.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>

#include <GenICam/GenericException.h>

#include "server/genicamdescription.h"
#include "server/gvcppacket.h"

namespace OrvSdk::Server {

namespace {

// The heartbeat, resend and restart checks run once per poll return, so with no traffic they act
// up to about this much late.
constexpr int kPollMilliseconds = 50;
// With delayed resends the thread wakes often enough to send them nearly on time.
constexpr int kDelayedResendPollMilliseconds = 5;
constexpr std::size_t kMaxDatagram = 2048;
constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;

// The mask is kept in host byte order, like the addresses it is combined with; an empty name means
// that no interface matched.
struct InterfaceOfAddress {
    std::string name;
    std::uint32_t mask = 0;
};

// Takes the address in host byte order and looks for an exact match, not for an interface on the
// same subnet.
InterfaceOfAddress FindInterface(std::uint32_t address) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) ORV_SDK_THROW(RuntimeException, "The machine's interfaces cannot be listed");
    InterfaceOfAddress found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs also lists interfaces without an address and entries of other families;
        // copying those as a sockaddr_in would be wrong.
        if (entry->ifa_addr == nullptr || entry->ifa_netmask == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        sockaddr_in own{};
        std::memcpy(&own, entry->ifa_addr, sizeof own);
        if (ntohl(own.sin_addr.s_addr) != address) continue;
        sockaddr_in mask{};
        std::memcpy(&mask, entry->ifa_netmask, sizeof mask);
        found.name = entry->ifa_name;
        found.mask = ntohl(mask.sin_addr.s_addr);
    }
    // The name and mask are already copied, so the list can go before the throw below, which would
    // otherwise leak it.
    freeifaddrs(list);
    if (found.name.empty()) {
        ORV_SDK_THROW(RuntimeException,
                      "The address " + FormatAddress(address) + " is on no interface of this machine");
    }
    return found;
}

}  // namespace

// The order of construction matters: the camera takes a reference to the stream, so the stream
// comes first, and the thread starts last because Run uses the sockets, the camera and the wake
// descriptor without a lock. The device is held by reference and must outlive the server.
CameraServer::CameraServer(Emulation::EmulatedDevice& device, const ServerSettings& settings)
    : m_script(settings.networkFaults) {
    const InterfaceOfAddress networkInterface = FindInterface(settings.address);
    m_stream = std::make_unique<StreamChannel>(device, settings.address, m_clock, settings.linkBitsPerSecond, m_script);
    ServedCameraSettings cameraSettings;
    cameraSettings.address = settings.address;
    cameraSettings.subnetMask = networkInterface.mask;
    cameraSettings.featureNames = device.GetFeatureNames();
    cameraSettings.featureTraits = TraitsOf(device);
    cameraSettings.zippedDescription = settings.zippedDescription;
    cameraSettings.acknowledgeDelay = std::chrono::milliseconds(settings.networkFaults.acknowledgeDelayMilliseconds);
    cameraSettings.currentLayout = [&device] { return device.CurrentLayout(); };
    // Only the control thread answers, from the camera's own socket.
    cameraSettings.sendEarly = [this](const Endpoint& to, const std::vector<std::uint8_t>& datagram) {
        // m_control is still null when this lambda is made; it is set before the thread that calls
        // it starts.
        m_control->SendTo(datagram.data(), datagram.size(), to.address, to.port);
    };
    m_camera = std::make_unique<ServedCamera>(device, std::move(cameraSettings), *m_stream, m_clock);
    m_control = std::make_unique<UdpSocket>(settings.address, kGvcpPort);
    // Sets every host bit: with the mask 0xFFFFFF00 the last byte becomes 0xFF.
    const std::uint32_t subnetBroadcast = settings.address | ~networkInterface.mask;
    for (const std::uint32_t broadcast : {kLimitedBroadcast, subnetBroadcast}) {
        // With the mask 0xFFFFFFFF the subnet broadcast is the camera's own address, which the
        // control socket already serves.
        if (broadcast == settings.address) continue;
        m_broadcast.push_back(std::make_unique<UdpSocket>(broadcast, kGvcpPort, networkInterface.name, true));
        // With the mask 0 both broadcasts are 0xFFFFFFFF, so a second socket would repeat the
        // first.
        if (subnetBroadcast == kLimitedBroadcast) break;
    }
    m_wake = eventfd(0, EFD_CLOEXEC);
    if (m_wake < 0) ORV_SDK_THROW(RuntimeException, "The served camera's thread cannot be set up (eventfd)");
    m_thread = std::thread([this] { Run(); });
}

// The join comes before the close and the stream's stop, because the control thread polls m_wake
// and uses the stream until it returns.
CameraServer::~CameraServer() {
    const std::uint64_t one = 1;
    if (write(m_wake, &one, sizeof one) != sizeof one) {
        // An eventfd's counter takes a write of 1 always; the join below still ends the thread.
    }
    m_thread.join();
    close(m_wake);
    m_stream->Stop();
}

// Descriptor 0 is the wake event, 1 the control socket, and those from 2 on the broadcast sockets
// in the order of m_broadcast; the loop below relies on these positions.
void CameraServer::Run() {
    std::vector<pollfd> descriptors;
    descriptors.push_back({m_wake, POLLIN, 0});
    descriptors.push_back({m_control->Descriptor(), POLLIN, 0});
    for (const auto& socket : m_broadcast) descriptors.push_back({socket->Descriptor(), POLLIN, 0});
    std::vector<std::uint8_t> datagram(kMaxDatagram);
    const int timeout =
        m_script.Faults().resendDelayMilliseconds != 0 ? kDelayedResendPollMilliseconds : kPollMilliseconds;
    for (;;) {
        const int ready = poll(descriptors.data(), descriptors.size(), timeout);
        // One instant serves all the checks and answers of a pass.
        const auto now = ServedCamera::Clock::now();
        // Tested first, so that waiting datagrams cannot delay the shutdown. On a timeout or a
        // poll error, revents is not consulted, but the timed work below still runs.
        if (ready > 0 && (descriptors[0].revents & POLLIN) != 0) return;
        m_camera->CheckHeartbeat(now);
        m_stream->SendDueResends(now);
        RestartWhenDue(now);
        for (std::size_t index = 1; ready > 0 && index < descriptors.size(); ++index) {
            if ((descriptors[index].revents & POLLIN) == 0) continue;
            const UdpSocket& socket = index == 1 ? *m_control : *m_broadcast[index - 2];
            Endpoint from;
            // Reads one datagram per socket and pass; poll reports any left over at once. Reading
            // must come before the silence test, or an unread datagram would make poll return
            // immediately again and again.
            const std::size_t size = socket.Receive(datagram.data(), datagram.size(), from.address, from.port);
            // A silent camera reads its datagrams all the same, as a camera whose answers are lost.
            if (size == 0 || m_script.IsSilent()) continue;
            // The last argument is true for a datagram that came in on a broadcast socket; without
            // an answer nothing is sent.
            const std::optional<std::vector<std::uint8_t>> answer =
                m_camera->Respond(datagram.data(), size, from, now, index != 1);
            // Answers go from the camera's own address, broadcast or not.
            if (answer) m_control->SendTo(answer->data(), answer->size(), from.address, from.port);
        }
    }
}

// Silence is timed from the first pass that sees it, not from its actual start. With a delay of
// 2000 and silence first seen at 10.00 s, the restart comes on the first pass at or after 12.00 s.
// A delay of 0 means no restart.
void CameraServer::RestartWhenDue(ServedCamera::Clock::time_point now) {
    const std::uint64_t after = m_script.Faults().restartAfterMilliseconds;
    if (after == 0 || !m_script.IsSilent()) return;
    if (!m_silentSince) {
        m_silentSince = now;
    } else if (now - *m_silentSince >= std::chrono::milliseconds(after)) {
        m_camera->Restart();  // the stream ends before the script's frames count again
        m_script.Restart();
        // Cleared so that a later silence is timed afresh.
        m_silentSince.reset();
    }
}

}  // namespace OrvSdk::Server
