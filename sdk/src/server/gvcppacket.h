// The GVCP packets a camera receives and sends, as pure functions over bytes: a command parsed
// into what the camera must do (or the error status it answers with, or nothing for a datagram
// it ignores), and the acknowledges built back. No socket and no camera state here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OrvSdk::Server {

inline constexpr std::uint16_t kGvcpPort = 3956;

enum class GvcpCommandCode : std::uint16_t {
    Discovery = 0x0002,
    PacketResend = 0x0040,
    ReadRegister = 0x0080,
    WriteRegister = 0x0082,
    ReadMemory = 0x0084,
    WriteMemory = 0x0086,
};
inline constexpr std::uint16_t kPendingAckCode = 0x0089;

namespace GvcpStatus {
inline constexpr std::uint16_t kSuccess = 0x0000;
inline constexpr std::uint16_t kNotImplemented = 0x8001;
inline constexpr std::uint16_t kInvalidParameter = 0x8002;
inline constexpr std::uint16_t kInvalidAddress = 0x8003;
inline constexpr std::uint16_t kWriteProtect = 0x8004;
inline constexpr std::uint16_t kBadAlignment = 0x8005;
inline constexpr std::uint16_t kAccessDenied = 0x8006;
inline constexpr std::uint16_t kInvalidHeader = 0x800E;
inline constexpr std::uint16_t kError = 0x8FFF;
}  // namespace GvcpStatus

// Bounds of one command: the data of a memory access, and registers in one concatenated
// register access (both fit the 576-byte datagram every GigE Vision link carries).
inline constexpr std::size_t kMaxMemoryAccess = 536;
inline constexpr std::size_t kMaxRegisterAccesses = 67;

struct RegisterWrite {
    std::uint32_t address = 0;
    std::uint32_t value = 0;
};

struct GvcpCommand {
    GvcpCommandCode code = GvcpCommandCode::Discovery;
    std::uint16_t requestId = 0;
    bool acknowledge = false;                  // the sender asked for an acknowledge
    std::vector<std::uint32_t> readAddresses;  // ReadRegister
    std::vector<RegisterWrite> writes;         // WriteRegister
    std::uint32_t address = 0;                 // ReadMemory, WriteMemory
    std::uint32_t count = 0;                   // ReadMemory: bytes
    std::vector<std::uint8_t> data;            // WriteMemory
    // PacketResend: the block and the packets, inclusive.
    std::uint64_t blockId = 0;
    std::uint32_t firstPacket = 0;
    std::uint32_t lastPacket = 0;
};

struct GvcpParseResult {
    enum class Kind { Command, Error, Ignore };
    Kind kind = Kind::Ignore;
    GvcpCommand command;                          // Command; for Error its code and request id
    std::uint16_t status = GvcpStatus::kSuccess;  // Error: what the acknowledge carries
};

// A datagram that reached the camera's GVCP port. Ignored: shorter than a header, not
// starting with the GVCP key, or a malformed resend request (which is never acknowledged).
GvcpParseResult ParseGvcpCommand(const std::uint8_t* data, std::size_t size);

// The acknowledge of a command: its code + 1, the request id, the status and the data.
std::vector<std::uint8_t> GvcpAck(GvcpCommandCode code, std::uint16_t requestId, std::uint16_t status,
                                  const std::vector<std::uint8_t>& data = {});
// A pending acknowledge: the command will be answered within `milliseconds`.
std::vector<std::uint8_t> GvcpPendingAck(std::uint16_t requestId, std::uint16_t milliseconds);

void AppendBigEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value);
std::uint32_t ReadBigEndian32(const std::uint8_t* data);

}  // namespace OrvSdk::Server
