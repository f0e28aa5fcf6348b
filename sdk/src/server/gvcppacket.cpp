// GVCP command parsing: every length and alignment checked against the datagram before a
// field is read.
#include "server/gvcppacket.h"

namespace OrvSdk::Server {

namespace {

// Turns one received GVCP datagram into a GvcpParseResult and builds the acknowledge bytes that go
// back. ParseGvcpCommand narrows down in stages: a bad header or a malformed resend returns a
// default result, whose kind is Ignore; an unknown code or bad contents goes through Refuse, which
// keeps the code and request id for the error acknowledge; a command that passes its checks gets
// kind Command last. Fields are read and written byte by byte, so neither the host's byte order
// nor the buffer's alignment matters. No state is kept between calls.
constexpr std::size_t kHeaderSize = 8;
constexpr std::uint8_t kGvcpKey = 0x42;
constexpr std::uint8_t kFlagAcknowledge = 0x01;
constexpr std::uint8_t kFlagCommandSpecific = 0x10;
constexpr std::size_t kResendSize = 12;
constexpr std::size_t kExtendedResendSize = 20;

std::uint16_t Read16(const std::uint8_t* data) { return static_cast<std::uint16_t>((data[0] << 8) | data[1]); }

// The enum's underlying type is 16 bits wide, so casting a code it does not name is well defined
// and simply matches no case.
bool IsKnown(std::uint16_t code) {
    switch (static_cast<GvcpCommandCode>(code)) {
    case GvcpCommandCode::Discovery:
    case GvcpCommandCode::PacketResend:
    case GvcpCommandCode::ReadRegister:
    case GvcpCommandCode::WriteRegister:
    case GvcpCommandCode::ReadMemory:
    case GvcpCommandCode::WriteMemory:
        return true;
    }
    return false;
}

// Works on a copy that already holds code, request id and acknowledge flag. Addresses or writes
// collected before the error may still be in it, so only those header fields are meant for use.
GvcpParseResult Refuse(GvcpParseResult result, std::uint16_t status) {
    result.kind = GvcpParseResult::Kind::Error;
    result.status = status;
    return result;
}

GvcpParseResult ParseResend(GvcpParseResult result, const std::uint8_t* body, std::size_t length, bool extended) {
    if (length != (extended ? kExtendedResendSize : kResendSize)) return GvcpParseResult{};
    GvcpCommand& command = result.command;
    command.firstPacket = ReadBigEndian32(body + 4);
    command.lastPacket = ReadBigEndian32(body + 8);
    if (extended) {
        // Widened to 64 bits before the shift, or the high word would be lost: words 1 and 2 give
        // block 0x0000000100000002.
        command.blockId = (std::uint64_t{ReadBigEndian32(body + 12)} << 32) | ReadBigEndian32(body + 16);
    } else {
        // Standard ids are 16 bits for the block and 24 for packets. The bits above are dropped
        // before the range is compared: 0x01000005 becomes packet 5.
        command.blockId = ReadBigEndian32(body) & 0xFFFF;
        command.firstPacket &= 0xFFFFFF;
        command.lastPacket &= 0xFFFFFF;
    }
    // Equal ids are valid and ask for a single packet.
    if (command.firstPacket > command.lastPacket) return GvcpParseResult{};
    result.kind = GvcpParseResult::Kind::Command;
    return result;
}

}  // namespace

std::uint32_t ReadBigEndian32(const std::uint8_t* data) {
    // The upper half is made unsigned 32-bit first; as a promoted int, a value from 0x8000 up
    // would be shifted into the sign bit.
    return (std::uint32_t{Read16(data)} << 16) | Read16(data + 2);
}

void AppendBigEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    // The shift is signed so that the loop can end at -8.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

GvcpParseResult ParseGvcpCommand(const std::uint8_t* data, std::size_t size) {
    GvcpParseResult result;
    // The size is tested first, so that an empty datagram is never dereferenced.
    if (size < kHeaderSize || data[0] != kGvcpKey) return result;
    const std::uint8_t flags = data[1];
    const std::uint16_t code = Read16(data + 2);
    const std::size_t length = Read16(data + 4);
    GvcpCommand& command = result.command;
    command.code = static_cast<GvcpCommandCode>(code);
    command.requestId = Read16(data + 6);
    command.acknowledge = (flags & kFlagAcknowledge) != 0;
    const std::uint8_t* body = data + kHeaderSize;
    // Taken out before the checks below, since those answer with an error and a bad resend must
    // stay unanswered.
    if (static_cast<GvcpCommandCode>(code) == GvcpCommandCode::PacketResend) {
        if (length > size - kHeaderSize) return GvcpParseResult{};
        return ParseResend(result, body, length, (flags & kFlagCommandSpecific) != 0);
    }
    if (!IsKnown(code)) return Refuse(result, GvcpStatus::kNotImplemented);
    // The subtraction cannot wrap, as size is at least 8 here. Bytes after the declared length are
    // tolerated and not read.
    if (length > size - kHeaderSize || length % 4 != 0) return Refuse(result, GvcpStatus::kInvalidHeader);

    switch (command.code) {
    case GvcpCommandCode::Discovery:
        // Answered to the sender alone, whatever its flags allow.
        break;
    case GvcpCommandCode::ReadRegister:
        if (length == 0 || length / 4 > kMaxRegisterAccesses) return Refuse(result, GvcpStatus::kInvalidParameter);
        for (std::size_t offset = 0; offset < length; offset += 4) {
            command.readAddresses.push_back(ReadBigEndian32(body + offset));
            if (command.readAddresses.back() % 4 != 0) return Refuse(result, GvcpStatus::kBadAlignment);
        }
        break;
    case GvcpCommandCode::WriteRegister:
        if (length == 0 || length % 8 != 0 || length / 8 > kMaxRegisterAccesses)
            return Refuse(result, GvcpStatus::kInvalidParameter);
        for (std::size_t offset = 0; offset < length; offset += 8) {
            command.writes.push_back({ReadBigEndian32(body + offset), ReadBigEndian32(body + offset + 4)});
            if (command.writes.back().address % 4 != 0) return Refuse(result, GvcpStatus::kBadAlignment);
        }
        break;
    case GvcpCommandCode::ReadMemory:
        if (length != 8) return Refuse(result, GvcpStatus::kInvalidParameter);
        command.address = ReadBigEndian32(body);
        // The upper half of the count field is reserved.
        command.count = ReadBigEndian32(body + 4) & 0xFFFF;
        // Alignment is judged before the range: a count of 538 is kBadAlignment, 540 is
        // kInvalidParameter.
        if (command.address % 4 != 0 || command.count % 4 != 0) return Refuse(result, GvcpStatus::kBadAlignment);
        if (command.count == 0 || command.count > kMaxMemoryAccess)
            return Refuse(result, GvcpStatus::kInvalidParameter);
        break;
    case GvcpCommandCode::WriteMemory:
        // The length includes the 4 address bytes, so it runs from 8 (one word of data) to 540.
        if (length < 8 || length - 4 > kMaxMemoryAccess) return Refuse(result, GvcpStatus::kInvalidParameter);
        command.address = ReadBigEndian32(body);
        if (command.address % 4 != 0) return Refuse(result, GvcpStatus::kBadAlignment);
        command.data.assign(body + 4, body + length);
        break;
    case GvcpCommandCode::PacketResend:
        break;
    }
    result.kind = GvcpParseResult::Kind::Command;
    return result;
}

std::vector<std::uint8_t> GvcpAck(GvcpCommandCode code, std::uint16_t requestId, std::uint16_t status,
                                  const std::vector<std::uint8_t>& data) {
    const auto ackCode = static_cast<std::uint16_t>(static_cast<std::uint16_t>(code) + 1);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kHeaderSize + data.size());
    // Status in the upper half, acknowledge code in the lower: a successful ReadRegister starts 00
    // 00 00 81.
    AppendBigEndian32(bytes, (std::uint32_t{status} << 16) | ackCode);
    AppendBigEndian32(bytes, (static_cast<std::uint32_t>(data.size()) << 16) | requestId);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<std::uint8_t> GvcpPendingAck(std::uint16_t requestId, std::uint16_t milliseconds) {
    std::vector<std::uint8_t> bytes;
    AppendBigEndian32(bytes, kPendingAckCode);
    // The length is 4 because one word follows, with the milliseconds in its lower half; the
    // packet is 12 bytes in all.
    AppendBigEndian32(bytes, (std::uint32_t{4} << 16) | requestId);
    AppendBigEndian32(bytes, milliseconds);
    return bytes;
}

}  // namespace OrvSdk::Server
