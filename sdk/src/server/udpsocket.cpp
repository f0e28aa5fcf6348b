// POSIX UDP sockets.
#include "server/udpsocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <GenICam/GenericException.h>

namespace OrvSdk::Server {

namespace {

// The class takes and gives addresses and ports in host byte order; htons and htonl put them into
// network order here for bind and sendto, and Receive turns them back.
sockaddr_in SocketAddress(std::uint32_t address, std::uint16_t port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = htonl(address);
    return socketAddress;
}

[[noreturn]] void Fail(const std::string& what, std::uint32_t address, std::uint16_t port) {
    ORV_SDK_THROW(RuntimeException, "The UDP socket on " + FormatAddress(address) + ":" + std::to_string(port) +
                                        " cannot be set up (" + what + ": " + std::generic_category().message(errno) +
                                        ")");
}

}  // namespace

// Highest byte first: 0xC0A80001 gives 192.168.0.1.
std::string FormatAddress(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

UdpSocket::UdpSocket(std::uint32_t address, std::uint16_t port, const std::string& device, bool shared) {
    // Non-blocking, so Receive returns at once when nothing is waiting and SendTo has to deal with
    // a full queue itself.
    m_descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_descriptor < 0) Fail("socket", address, port);
    const int on = 1;
    // Has to be set before bind, which is where the kernel checks whether the address and port are
    // taken.
    if (shared && setsockopt(m_descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        // Fail throws out of the constructor, and the destructor does not run for an object that
        // was never completed, so each failing step closes the descriptor itself.
        close(m_descriptor);
        Fail("SO_REUSEADDR", address, port);
    }
    if (!device.empty() && setsockopt(m_descriptor, SOL_SOCKET, SO_BINDTODEVICE, device.c_str(),
                                      static_cast<socklen_t>(device.size())) != 0) {
        close(m_descriptor);
        Fail("SO_BINDTODEVICE " + device, address, port);
    }
    const sockaddr_in local = SocketAddress(address, port);
    if (bind(m_descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        close(m_descriptor);
        Fail("bind", address, port);
    }
}

UdpSocket::~UdpSocket() { close(m_descriptor); }

// Reads back the port the kernel chose when the constructor was given port 0; 0 here means the
// query failed.
std::uint16_t UdpSocket::LocalPort() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohs(local.sin_port);
}

// With IP_PMTUDISC_DO the kernel refuses a datagram larger than the path allows, and SendTo then
// returns false.
void UdpSocket::SetDoNotFragment(bool doNotFragment) {
    const int mode = doNotFragment ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    setsockopt(m_descriptor, IPPROTO_IP, IP_MTU_DISCOVER, &mode, sizeof mode);
}

bool UdpSocket::SendTo(const std::uint8_t* data, std::size_t size, std::uint32_t address, std::uint16_t port) const {
    const sockaddr_in remote = SocketAddress(address, port);
    for (;;) {
        const ssize_t sent =
            sendto(m_descriptor, data, size, 0, reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
        // UDP takes a datagram whole or not at all, so there is no partial count to handle.
        if (sent >= 0) return true;
        // A full send queue waits for room: the link, not the camera, is the limit then.
        if (errno != EAGAIN && errno != EINTR) return false;
        // Fifty microseconds between tries keep a full queue from spinning the processor; the
        // number of tries has no limit.
        usleep(50);
    }
}

std::size_t UdpSocket::Receive(std::uint8_t* data, std::size_t capacity, std::uint32_t& address,
                               std::uint16_t& port) const {
    sockaddr_in remote{};
    socklen_t size = sizeof remote;
    const ssize_t received = recvfrom(m_descriptor, data, capacity, 0, reinterpret_cast<sockaddr*>(&remote), &size);
    // Nothing waiting, an error and an empty datagram all give 0 and leave address and port
    // untouched. A datagram longer than capacity is cut to it, and the rest is lost.
    if (received <= 0) return 0;
    address = ntohl(remote.sin_addr.s_addr);
    port = ntohs(remote.sin_port);
    return static_cast<std::size_t>(received);
}

}  // namespace OrvSdk::Server
