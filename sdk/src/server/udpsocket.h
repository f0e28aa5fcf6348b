// An IPv4 UDP socket of the served camera, closed with its object; failures to set it up
// raise a RuntimeException naming the address and what failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace OrvSdk::Server {

class UdpSocket {
public:
    // Bound to address:port (host byte order; port 0 for any). With `device`, it hears only
    // what arrives on that interface; `shared`: other sockets may bind the same address and
    // port (each served camera's broadcast sockets).
    UdpSocket(std::uint32_t address, std::uint16_t port, const std::string& device = {}, bool shared = false);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    int Descriptor() const { return m_descriptor; }
    std::uint16_t LocalPort() const;
    // Whether the kernel may fragment what this socket sends.
    void SetDoNotFragment(bool doNotFragment);
    // False when the datagram could not be sent (too big for the link with do-not-fragment).
    bool SendTo(const std::uint8_t* data, std::size_t size, std::uint32_t address, std::uint16_t port) const;
    // A datagram and its sender; 0 when there was none waiting.
    std::size_t Receive(std::uint8_t* data, std::size_t capacity, std::uint32_t& address, std::uint16_t& port) const;

private:
    int m_descriptor = -1;
};

std::string FormatAddress(std::uint32_t address);

}  // namespace OrvSdk::Server
