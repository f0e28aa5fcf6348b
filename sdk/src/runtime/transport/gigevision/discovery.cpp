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
// Requests per window: the first and its repetitions.
constexpr int kRequestsPerWindow = 3;
constexpr std::size_t kAckHeaderSize = 8;
// Covers the fields read below: the last one starts at 0xE8 and is 16 bytes long, so it ends
// exactly at 0xF8. With the header, an acknowledge needs at least 256 bytes.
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
        // High half first, so the byte 0x5F becomes "5f".
        text += kDigits[mac[index] >> 4];
        text += kDigits[mac[index] & 0xF];
    }
    return text;
}

// A socket closed with its owner.
class Socket {
public:
    // A failed call leaves -1 here instead of raising, so callers test Fd() before they use the
    // socket.
    Socket() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // The source gives up its descriptor, or its destructor would close the one that the new owner
    // still uses, for instance when the vector in Discover grows.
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
    // Port 0 lets the system pick a free port, to which the cameras then answer.
    const sockaddr_in local = SocketAddress(interfaceAddress, 0);
    // The order matters: without SO_BROADCAST Linux refuses the send, and the bind must fix the
    // source address before the command leaves.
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
    if (!Send(socket, deviceAddress, command)) return std::nullopt;
    return socket;
}

// An address a device may be used at: not unspecified, broadcast or multicast, whatever a
// device claims.
bool IsUnicast(std::uint32_t address) {
    return address != INADDR_ANY && address != INADDR_BROADCAST && !IN_MULTICAST(address);
}

// Meaningful once the socket is bound or connected, as both kinds in Discover are; 0 when the
// system cannot tell.
std::uint32_t LocalAddress(const Socket& socket) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (::getsockname(socket.Fd(), reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohl(local.sin_addr.s_addr);
}

// An interface that is up, and the position of its scope entry.
struct Interface {
    std::uint32_t address = 0;
    std::size_t position = 0;
};

// The IPv4 addresses of the interfaces that are up: all of them, or those of the names given.
std::vector<Interface> InterfacesOf(const DiscoveryScope& scope) {
    std::vector<Interface> interfaces;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return interfaces;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0) {
            continue;
        }
        const auto named = std::find(scope.interfaces.begin(), scope.interfaces.end(), entry->ifa_name);
        if (!scope.all && named == scope.interfaces.end()) continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const std::size_t position =
            scope.all ? 0 : scope.interfacePositions[static_cast<std::size_t>(named - scope.interfaces.begin())];
        interfaces.push_back(Interface{ntohl(address->sin_addr.s_addr), position});
    }
    ::freeifaddrs(list);
    return interfaces;
}

// One socket of a discovery round.
struct Request {
    Socket socket;
    std::uint32_t asked = 0;   // the address asked directly; 0 for a broadcast
    std::size_t position = 0;  // of the scope entry it serves
};

struct Found {
    DiscoveredDevice device;
    std::size_t position = 0;  // the first scope entry that found it
};

// The scope's order; within one entry (a broadcast), by serial number, then address, so that
// the order does not depend on which answer came first.
void SortByScope(std::vector<Found>& found) {
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.position != b.position) return a.position < b.position;
        if (a.device.serialNumber != b.device.serialNumber) return a.device.serialNumber < b.device.serialNumber;
        return a.device.deviceAddress < b.device.deviceAddress;
    });
}

}  // namespace

std::vector<std::uint8_t> DiscoveryCommand(std::uint16_t requestId) {
    // Eight bytes, with a payload length of 0 because the command carries no payload. Request id 1
    // gives 42 01 00 02 00 00 00 01.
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
    if (scope.IsOff()) return {};
    const std::vector<std::uint8_t> command = DiscoveryCommand(kDiscoveryRequestId);
    std::vector<Request> requests;
    for (const Interface& interface : InterfacesOf(scope)) {
        if (auto socket = BroadcastFrom(interface.address, command))
            requests.push_back(Request{std::move(*socket), 0, interface.position});
    }
    const bool broadcast = scope.all || !scope.interfaces.empty();
    for (std::size_t index = 0; index < scope.addresses.size(); ++index) {
        if (auto socket = AskDirectly(scope.addresses[index], command))
            requests.push_back(Request{std::move(*socket), scope.addresses[index], scope.addressPositions[index]});
    }

    std::vector<pollfd> polled;
    polled.reserve(requests.size());
    for (const Request& request : requests) polled.push_back(pollfd{request.socket.Fd(), POLLIN, 0});
    std::vector<Found> found;
    const auto answered = [&found](std::uint32_t address) {
        return std::any_of(found.begin(), found.end(),
                           [address](const Found& other) { return other.device.deviceAddress == address; });
    };
    const auto answeredAll = [&] { return std::all_of(scope.addresses.begin(), scope.addresses.end(), answered); };
    // A request or its answer may be lost: each is sent again at even steps of the window,
    // a broadcast always (any camera may have missed it), a direct one until it is answered.
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + window;
    int sent = 1;
    const auto nextRequest = [&] { return start + window * sent / kRequestsPerWindow; };
    while (!polled.empty() && !(answeredAll() && !broadcast)) {
        Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        if (sent < kRequestsPerWindow && now >= nextRequest()) {
            for (const Request& request : requests) {
                if (request.asked == 0 || !answered(request.asked))
                    Send(request.socket, request.asked != 0 ? request.asked : INADDR_BROADCAST, command);
            }
            ++sent;
        }
        const Clock::time_point wake = sent < kRequestsPerWindow ? std::min(deadline, nextRequest()) : deadline;
        now = Clock::now();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
        const int ready = ::poll(polled.data(), polled.size(), static_cast<int>(std::max<decltype(left)>(left, 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        for (std::size_t index = 0; index < polled.size(); ++index) {
            // An error (a port unreachable before the camera listens) is read, and so
            // cleared, like an answer: the next request may yet be answered.
            if ((polled[index].revents & (POLLIN | POLLERR)) == 0) continue;
            std::uint8_t answer[1024];
            sockaddr_in source{};
            socklen_t sourceSize = sizeof source;
            const ssize_t size = ::recvfrom(polled[index].fd, answer, sizeof answer, MSG_DONTWAIT,
                                            reinterpret_cast<sockaddr*>(&source), &sourceSize);
            if (size < static_cast<ssize_t>(kAckHeaderSize) || Get16(answer + 6) != kDiscoveryRequestId) continue;
            std::optional<DiscoveredDevice> device = ParseDiscoveryAck(answer, static_cast<std::size_t>(size));
            if (!device) continue;
            const Request& request = requests[index];
            // A device is used where it was asked, or where its answer came from, never where
            // it says it is: a claim could send our commands to any other host.
            device->deviceAddress = request.asked != 0 ? request.asked : ntohl(source.sin_addr.s_addr);
            if (!IsUnicast(device->deviceAddress)) continue;
            device->interfaceAddress = LocalAddress(request.socket);
            const auto known = std::find_if(found.begin(), found.end(), [&](const Found& other) {
                return other.device.deviceAddress == device->deviceAddress;
            });
            if (known == found.end()) {
                found.push_back(Found{std::move(*device), request.position});
            } else {
                known->position = std::min(known->position, request.position);
            }
        }
    }
    SortByScope(found);
    std::vector<DiscoveredDevice> devices;
    devices.reserve(found.size());
    for (Found& entry : found) devices.push_back(std::move(entry.device));
    return devices;
}

}  // namespace OrvSdk::GigEVision
