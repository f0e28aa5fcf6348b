// GVCP discovery over UDP sockets: the command, the acknowledge's layout (the bootstrap
// registers 0x0000 to 0x00F7), and the sockets of one discovery round.
#include "runtime/transport/gigevision/discovery.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/transport/gigevision/gvcpwire.h"

namespace OrvSdk::GigEVision {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kDiscoveryCommand = 0x0002;
constexpr std::uint16_t kDiscoveryAck = 0x0003;
constexpr std::uint16_t kDiscoveryRequestId = 1;
constexpr std::size_t kAckHeaderSize = 8;
constexpr std::size_t kAckPayloadSize = 0xF8;

// Offsets in the acknowledge's payload.
constexpr std::size_t kMacHigh = 0x0A;
constexpr std::size_t kCurrentIp = 0x24;
constexpr std::size_t kManufacturerName = 0x48;
constexpr std::size_t kModelName = 0x68;
constexpr std::size_t kDeviceVersion = 0x88;
constexpr std::size_t kSerialNumber = 0xD8;
constexpr std::size_t kUserDefinedName = 0xE8;

// A zero-padded text field; it may fill its field without a zero.
std::string TextField(const std::uint8_t* data, std::size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    return std::string(text, strnlen(text, size));
}

std::string MacText(const std::uint8_t* mac) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t index = 0; index < 6; ++index) {
        if (index != 0) text += ':';
        text += kDigits[mac[index] >> 4];
        text += kDigits[mac[index] & 0xF];
    }
    return text;
}

// A socket closed with its owner.
class Socket {
public:
    Socket() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Socket(Socket&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Socket& operator=(Socket&&) = delete;
    Socket(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool Send(const Socket& socket, std::uint32_t address, const std::vector<std::uint8_t>& command) {
    const sockaddr_in target = SocketAddress(address, kGvcpPort);
    return ::sendto(socket.Fd(), command.data(), command.size(), MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr*>(&target), sizeof target) == static_cast<ssize_t>(command.size());
}

// A broadcast from the interface's own address: Linux sends a limited broadcast out of the
// interface that owns the socket's source address, and no other.
std::optional<Socket> BroadcastFrom(std::uint32_t interfaceAddress, const std::vector<std::uint8_t>& command) {
    Socket socket;
    if (socket.Fd() < 0) return std::nullopt;
    const int on = 1;
    const sockaddr_in local = SocketAddress(interfaceAddress, 0);
    if (::setsockopt(socket.Fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        ::bind(socket.Fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        !Send(socket, INADDR_BROADCAST, command)) {
        return std::nullopt;
    }
    return socket;
}

// A unicast from the address the route to the camera leaves by, which is also the address
// the camera's stream must be sent to later.
std::optional<Socket> AskDirectly(std::uint32_t deviceAddress, const std::vector<std::uint8_t>& command) {
    Socket socket;
    if (socket.Fd() < 0) return std::nullopt;
    const sockaddr_in target = SocketAddress(deviceAddress, kGvcpPort);
    if (::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) return std::nullopt;
    if (::send(socket.Fd(), command.data(), command.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(command.size())) {
        return std::nullopt;
    }
    return socket;
}

// An address a device may be used at: not unspecified, broadcast or multicast, whatever a
// device claims.
bool IsUnicast(std::uint32_t address) {
    return address != INADDR_ANY && address != INADDR_BROADCAST && !IN_MULTICAST(address);
}

std::uint32_t LocalAddress(const Socket& socket) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (::getsockname(socket.Fd(), reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohl(local.sin_addr.s_addr);
}

// The IPv4 addresses of the interfaces that are up: all of them, or those of the names given.
std::vector<std::uint32_t> InterfaceAddresses(const DiscoveryScope& scope) {
    std::vector<std::uint32_t> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0) {
            continue;
        }
        const bool named =
            std::find(scope.interfaces.begin(), scope.interfaces.end(), entry->ifa_name) != scope.interfaces.end();
        if (!scope.all && !named) continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        addresses.push_back(ntohl(address->sin_addr.s_addr));
    }
    ::freeifaddrs(list);
    return addresses;
}

}  // namespace

std::vector<std::uint8_t> DiscoveryCommand(std::uint16_t requestId) {
    return {kGvcpKey,
            kFlagAcknowledge,
            static_cast<std::uint8_t>(kDiscoveryCommand >> 8),
            static_cast<std::uint8_t>(kDiscoveryCommand & 0xFF),
            0,
            0,
            static_cast<std::uint8_t>(requestId >> 8),
            static_cast<std::uint8_t>(requestId & 0xFF)};
}

std::optional<DiscoveredDevice> ParseDiscoveryAck(const std::uint8_t* data, std::size_t size) {
    if (size < kAckHeaderSize + kAckPayloadSize) return std::nullopt;
    if (Get16(data) != 0 || Get16(data + 2) != kDiscoveryAck || Get16(data + 4) < kAckPayloadSize) {
        return std::nullopt;
    }
    const std::uint8_t* payload = data + kAckHeaderSize;
    DiscoveredDevice device;
    device.deviceAddress = Get32(payload + kCurrentIp);
    device.macAddress = MacText(payload + kMacHigh);
    device.manufacturerName = TextField(payload + kManufacturerName, 32);
    device.modelName = TextField(payload + kModelName, 32);
    device.deviceVersion = TextField(payload + kDeviceVersion, 32);
    device.serialNumber = TextField(payload + kSerialNumber, 16);
    device.userDefinedName = TextField(payload + kUserDefinedName, 16);
    return device;
}

std::vector<DiscoveredDevice> Discover(const DiscoveryScope& scope, std::chrono::milliseconds window) {
    std::vector<DiscoveredDevice> found;
    if (scope.IsOff()) return found;
    const std::vector<std::uint8_t> command = DiscoveryCommand(kDiscoveryRequestId);
    // Each socket with the address it asked; 0 for a broadcast.
    std::vector<Socket> sockets;
    std::vector<std::uint32_t> asked;
    for (const std::uint32_t address : InterfaceAddresses(scope)) {
        if (auto socket = BroadcastFrom(address, command)) {
            sockets.push_back(std::move(*socket));
            asked.push_back(0);
        }
    }
    const bool broadcast = !sockets.empty() || scope.all || !scope.interfaces.empty();
    for (const std::uint32_t address : scope.addresses) {
        if (auto socket = AskDirectly(address, command)) {
            sockets.push_back(std::move(*socket));
            asked.push_back(address);
        }
    }

    std::vector<pollfd> polled;
    polled.reserve(sockets.size());
    for (const Socket& socket : sockets) polled.push_back(pollfd{socket.Fd(), POLLIN, 0});
    const auto answeredAll = [&] {
        return std::all_of(scope.addresses.begin(), scope.addresses.end(), [&](std::uint32_t address) {
            return std::any_of(found.begin(), found.end(),
                               [address](const DiscoveredDevice& device) { return device.deviceAddress == address; });
        });
    };
    const Clock::time_point deadline = Clock::now() + window;
    while (!polled.empty() && !(answeredAll() && !broadcast)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        const int ready = ::poll(polled.data(), polled.size(), static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        for (std::size_t index = 0; index < polled.size(); ++index) {
            if ((polled[index].revents & POLLIN) == 0) continue;
            std::uint8_t answer[1024];
            sockaddr_in source{};
            socklen_t sourceSize = sizeof source;
            const ssize_t size = ::recvfrom(polled[index].fd, answer, sizeof answer, MSG_DONTWAIT,
                                            reinterpret_cast<sockaddr*>(&source), &sourceSize);
            if (size < static_cast<ssize_t>(kAckHeaderSize) || Get16(answer + 6) != kDiscoveryRequestId) continue;
            std::optional<DiscoveredDevice> device = ParseDiscoveryAck(answer, static_cast<std::size_t>(size));
            if (!device) continue;
            // A device is used where it was asked, or where its answer came from, never where
            // it says it is: a claim could send our commands to any other host.
            device->deviceAddress = asked[index] != 0 ? asked[index] : ntohl(source.sin_addr.s_addr);
            if (!IsUnicast(device->deviceAddress)) continue;
            device->interfaceAddress = LocalAddress(sockets[index]);
            const bool known = std::any_of(found.begin(), found.end(), [&](const DiscoveredDevice& other) {
                return other.deviceAddress == device->deviceAddress;
            });
            if (!known) found.push_back(std::move(*device));
        }
    }
    return found;
}

}  // namespace OrvSdk::GigEVision
