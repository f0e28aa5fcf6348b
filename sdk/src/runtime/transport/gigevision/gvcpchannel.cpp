// GVCP READREG and READMEM over a connected UDP socket: the kernel delivers only datagrams from
// the device's address and port, and each exchange sends its command again when an answer is
// late, as the protocol allows.
#include "runtime/transport/gigevision/gvcpchannel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <GenICam/GenericException.h>

#include "runtime/transport/gigevision/discovery.h"
#include "runtime/transport/gigevision/gvcpwire.h"

namespace OrvSdk::GigEVision {
namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kReadRegister = 0x0080;
constexpr std::uint16_t kReadMemory = 0x0084;
constexpr std::uint16_t kPendingAck = 0x0089;
constexpr std::size_t kHeaderSize = 8;
// The data a READMEM may carry, as every client and camera accept it.
constexpr std::uint32_t kMemoryPiece = 512;
// A camera answers within milliseconds; a lost datagram is sent again after this wait.
constexpr auto kAnswerWait = 500ms;
constexpr int kTries = 3;
// One exchange, pending acknowledges included: a camera that keeps asking for more time is
// given up, as one that does not answer.
constexpr auto kExchangeBound = 5s;

// "0x0084"
std::string Hex16(std::uint16_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) hex += kDigits[(value >> shift) & 0xF];
    return hex;
}

}  // namespace

GvcpChannel::GvcpChannel(std::uint32_t interfaceAddress, std::uint32_t deviceAddress, Clock::time_point deadline)
    : m_socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)), m_deadline(deadline) {
    const sockaddr_in local = SocketAddress(interfaceAddress, 0);
    const sockaddr_in device = SocketAddress(deviceAddress, kGvcpPort);
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(m_socket, reinterpret_cast<const sockaddr*>(&device), sizeof device) != 0) {
        const int error = errno;
        if (m_socket >= 0) ::close(m_socket);
        ORV_SDK_THROW(RuntimeException, "no socket to it can be made (errno " + std::to_string(error) + ")");
    }
}

GvcpChannel::~GvcpChannel() { ::close(m_socket); }

std::uint32_t GvcpChannel::ReadRegister(std::uint32_t address) {
    std::string data;
    Put32(data, address);
    const std::string answer = Exchange(kReadRegister, data, 4);
    return Get32(reinterpret_cast<const std::uint8_t*>(answer.data()));
}

std::string GvcpChannel::ReadMemory(std::uint32_t address, std::uint32_t size) {
    std::string memory;
    memory.reserve(size);
    while (memory.size() < size) {
        const auto offset = static_cast<std::uint32_t>(memory.size());
        const std::uint32_t piece = std::min(kMemoryPiece, size - offset);
        // Counts go in multiples of 4; the padding is dropped.
        const std::uint32_t count = (piece + 3) / 4 * 4;
        std::string data;
        Put32(data, address + offset);
        Put32(data, count);
        const std::string answer = Exchange(kReadMemory, data, 4 + count);
        memory.append(answer, 4, piece);
    }
    return memory;
}

std::string GvcpChannel::Exchange(std::uint16_t command, const std::string& data, std::size_t answerSize) {
    m_requestId = static_cast<std::uint16_t>(m_requestId == 0xFFFF ? 1 : m_requestId + 1);
    std::string packet;
    packet += static_cast<char>(kGvcpKey);
    packet += static_cast<char>(kFlagAcknowledge);
    Put16(packet, command);
    Put16(packet, static_cast<std::uint16_t>(data.size()));
    Put16(packet, m_requestId);
    packet += data;

    const Clock::time_point start = Clock::now();
    const Clock::time_point end = std::min(m_deadline, start + kExchangeBound);
    Clock::time_point answerBy = start;
    int tries = 0;
    while (true) {
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            ORV_SDK_THROW(RuntimeException,
                          "it does not answer within its time bound (command " + Hex16(command) + ")");
        }
        if (now >= answerBy) {
            if (tries == kTries) {
                ORV_SDK_THROW(RuntimeException, "it does not answer");
            }
            ++tries;
            // A refused send (no route) ends the exchange at once: nothing can answer.
            if (::send(m_socket, packet.data(), packet.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size())) {
                ORV_SDK_THROW(RuntimeException, "it cannot be reached (errno " + std::to_string(errno) + ")");
            }
            answerBy = std::min(end, now + kAnswerWait);
        }
        pollfd polled{m_socket, POLLIN, 0};
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(answerBy - now).count();
        const int ready = ::poll(&polled, 1, static_cast<int>(std::max<long long>(wait, 1)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        std::uint8_t answer[1024];
        const ssize_t size = ::recv(m_socket, answer, sizeof answer, MSG_DONTWAIT);
        if (size < static_cast<ssize_t>(kHeaderSize) || Get16(answer + 6) != m_requestId) continue;
        const std::uint16_t status = Get16(answer);
        const std::uint16_t code = Get16(answer + 2);
        const std::size_t length =
            std::min<std::size_t>(Get16(answer + 4), static_cast<std::size_t>(size) - kHeaderSize);
        if (code == kPendingAck && status == 0 && length >= 4) {
            // The device asks for time: wait as long as it says, within the exchange's bound,
            // without sending again.
            const auto asked = std::chrono::milliseconds(Get16(answer + kHeaderSize + 2));
            answerBy = std::min(end, Clock::now() + asked);
            continue;
        }
        if (code != command + 1) continue;
        if (status != 0) {
            ORV_SDK_THROW(RuntimeException, "it refuses a read (status " + Hex16(status) + ")");
        }
        if (length < answerSize) continue;
        return std::string(reinterpret_cast<const char*>(answer + kHeaderSize), answerSize);
    }
}

}  // namespace OrvSdk::GigEVision
