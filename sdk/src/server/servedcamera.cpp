// The control channel of a served camera: who may do what (the controller writes, everyone
// reads unless the controller has exclusive access), and what each register does.
#include "server/servedcamera.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include <GenICam/GenericException.h>

#include "server/descriptionarchive.h"
#include "server/genicamdescription.h"
#include "server/memorymap.h"

namespace OrvSdk::Server {

namespace {

using namespace MemoryMap;

// Answers the control datagrams of one emulated camera. Respond expires a stale controller, parses
// the datagram, filters out what gets no answer and repeats the stored answer for a repeated
// write; the rest goes to Answer. From there reads and writes reach the node map's features, the
// description, or single registers through ReadWord and WriteWord. Registers with live values are
// computed in ReadWord, while the plain texts lie in m_bootstrap. Control of the camera and the
// stream are tied together: whenever control is released, the stream is stopped.
constexpr std::uint32_t kVersionValue = 0x00020000;     // 2.0
constexpr std::uint32_t kDeviceModeValue = 0x80000001;  // a transmitter, big-endian, UTF-8
constexpr std::uint32_t kPersistentIp = 0x1;
// These bits tell clients which optional requests they may use, so they must match what Respond
// and the register code handle. Together they make 0xC0000026.
constexpr std::uint32_t kCapabilities = kCapabilityWriteMemory | kCapabilityPacketResend | kCapabilityPendingAck |
                                        kCapabilitySerialNumber | kCapabilityUserDefinedName;
// What the camera announces for a command that starts the acquisition (buffers, a thread):
// more than it takes, well below a client's patience.
constexpr std::uint16_t kSlowCommandMilliseconds = 200;
constexpr std::uint32_t kDescriptionAddress = kDescription;

// An empty property counts as a missing one, so both give the fallback text.
std::string Property(const DeviceProperties& properties, const char* name, const char* otherwise = "") {
    const auto found = properties.find(name);
    return found == properties.end() || found->second.empty() ? std::string(otherwise) : found->second;
}

}  // namespace

// The initializers read m_settings because the settings parameter has been moved from. Members are
// initialized in the order the class declares them, so m_settings must be declared before
// m_features, and both before m_description.
ServedCamera::ServedCamera(ITransportDevice& device, ServedCameraSettings settings, IStreamControl& stream,
                           CameraClock& clock)
    : m_settings(std::move(settings)),
      m_stream(stream),
      m_clock(clock),
      m_features(device, m_settings.featureNames),
      m_description(m_settings.zippedDescription
                        ? ZipDescription("served.xml", GenerateDescription(m_features, device.GetProperties(),
                                                                           m_settings.featureTraits))
                        : GenerateDescription(m_features, device.GetProperties(), m_settings.featureTraits)),
      m_heartbeatTimeout(kDefaultHeartbeatTimeout) {
    const DeviceProperties& properties = device.GetProperties();
    const auto put = [this](std::uint32_t address, const std::string& text, std::size_t size) {
        // Copies at most size - 1 characters, which keeps the field's last byte out of the text: a
        // 20-character serial number is cut to 15 in its 16-byte field.
        std::memcpy(&m_bootstrap[address], text.data(), std::min(text.size(), size - 1));
    };
    put(kManufacturerName, Property(properties, "VendorName", "Orvane"), 32);
    put(kModelName, Property(properties, "ModelName"), 32);
    put(kDeviceVersion, "1.0", 32);
    put(kManufacturerInfo, "Emulated camera", 48);
    put(kSerialNumber, Property(properties, "SerialNumber"), 16);
    put(kUserDefinedName, Property(properties, "UserDefinedName"), kUserDefinedNameSize);
    char url[kUrlSize] = {};
    // Address and length are hexadecimal, and the length is that of the stored bytes, zipped or
    // not: a zipped description of 4660 bytes gives "Local:served.zip;10000;1234".
    std::snprintf(url, sizeof url, "Local:served.%s;%x;%zx", m_settings.zippedDescription ? "zip" : "xml",
                  kDescriptionAddress, m_description.size());
    put(kFirstUrl, url, kUrlSize);
}

// False for everyone while nobody holds control.
bool ServedCamera::IsController(const Endpoint& from) const { return m_controller && *m_controller == from; }

// The common end of control, whether the client gives it up, its heartbeat runs out or the camera
// restarts. Afterwards any client may take control.
void ServedCamera::ReleaseControl() {
    m_controller.reset();
    m_privilege = 0;
    m_stream.Stop();
}

// Puts the connection's state back to its start values. The remembered write is dropped too, so
// that a client whose request ids begin again is not given an answer from before the restart.
// Feature values and the user-defined name are left as they are.
void ServedCamera::Restart() {
    ReleaseControl();
    m_lastWrite.reset();
    m_heartbeatTimeout = kDefaultHeartbeatTimeout;
    m_streamPort = 0;
    m_streamAddress = 0;
    m_transportLocked = 0;
    m_latchedTime = 0;
}

void ServedCamera::CheckHeartbeat(Clock::time_point now) {
    // Silence of exactly the timeout still keeps control; only more than that releases it.
    if (m_controller && now - m_lastHeartbeat > std::chrono::milliseconds(m_heartbeatTimeout)) ReleaseControl();
}

std::optional<std::vector<std::uint8_t>> ServedCamera::Respond(const std::uint8_t* data, std::size_t size,
                                                               const Endpoint& from, Clock::time_point now,
                                                               bool broadcast) {
    // Done before the datagram is looked at, so a controller that comes back too late is treated
    // like any other client and must take control again.
    CheckHeartbeat(now);
    const GvcpParseResult parsed = ParseGvcpCommand(data, size);
    const GvcpCommand& command = parsed.command;
    // By broadcast only a valid discovery is answered. Everything else, errors included, is
    // dropped here before it can change a register.
    if (broadcast && (parsed.kind != GvcpParseResult::Kind::Command || command.code != GvcpCommandCode::Discovery))
        return std::nullopt;
    switch (parsed.kind) {
    case GvcpParseResult::Kind::Ignore:
        return std::nullopt;
    case GvcpParseResult::Kind::Error:
        // An error goes unanswered too if the sender asked for no acknowledge.
        if (!command.acknowledge) return std::nullopt;
        return GvcpAck(command.code, command.requestId, parsed.status);
    case GvcpParseResult::Kind::Command:
        break;
    }
    // Handed to the stream without an acknowledge. It returns before the heartbeat is renewed, so
    // resend requests alone do not keep control alive.
    if (command.code == GvcpCommandCode::PacketResend) {
        m_stream.Resend(command.blockId, command.firstPacket, command.lastPacket);
        return std::nullopt;
    }
    // Any other valid command from the controller counts as a heartbeat, a repeated write
    // included.
    if (IsController(from)) m_lastHeartbeat = now;
    const bool write = command.code == GvcpCommandCode::WriteRegister || command.code == GvcpCommandCode::WriteMemory;
    // A client that missed the acknowledge sends the same write again under the same request id.
    // Running it twice could, for example, start the acquisition a second time, so the stored
    // answer is returned instead. Reads are not remembered, as repeating them is harmless.
    if (write && m_lastWrite && m_lastWrite->from == from && m_lastWrite->requestId == command.requestId &&
        m_lastWrite->code == command.code) {
        if (!command.acknowledge) return std::nullopt;
        return m_lastWrite->answer;
    }
    // Remembered for AnnounceSlowCommand, which runs deep inside Answer and is not passed the
    // request. Must be set before Answer is called.
    m_requester = from;
    m_requestId = command.requestId;
    m_requestAcknowledged = command.acknowledge;
    std::vector<std::uint8_t> answer = Answer(command, from, now);
    // Stored even when no acknowledge was asked for, so that a repeat is still recognized.
    if (write) m_lastWrite = AnsweredWrite{from, command.requestId, command.code, answer};
    if (!command.acknowledge) return std::nullopt;
    if (write && m_settings.acknowledgeDelay.count() > 0) {
        // Announced after the command's own announcement, so that the client waits this long.
        if (m_settings.sendEarly) {
            m_settings.sendEarly(from, GvcpPendingAck(command.requestId,
                                                      static_cast<std::uint16_t>(m_settings.acknowledgeDelay.count())));
        }
        // Blocks the calling thread; no other datagram is handled by it meanwhile.
        std::this_thread::sleep_for(m_settings.acknowledgeDelay);
    }
    return answer;
}

std::vector<std::uint8_t> ServedCamera::Answer(const GvcpCommand& command, const Endpoint& from,
                                               Clock::time_point now) {
    // True only if someone else is the controller and set the exclusive bit. With privilege 2
    // others may still read; with 1 or 3 they are refused.
    const bool otherHasExclusive = m_controller && !IsController(from) && (m_privilege & kPrivilegeExclusive) != 0;
    std::vector<std::uint8_t> data;
    std::uint16_t status = GvcpStatus::kSuccess;
    switch (command.code) {
    case GvcpCommandCode::Discovery:
        // Reads 248 bytes, or 62 words, through ReadWord, so the live values such as the current
        // IP address appear among the stored texts. Exclusive access does not block discovery.
        ReadMemory(0, kDiscoveryDataSize, data);
        return GvcpAck(command.code, command.requestId, GvcpStatus::kSuccess, data);
    case GvcpCommandCode::ReadRegister:
        if (otherHasExclusive) return GvcpAck(command.code, command.requestId, GvcpStatus::kAccessDenied);
        for (const std::uint32_t address : command.readAddresses) {
            std::uint32_t value = 0;
            // Stops at the first address that fails; the values read so far are cleared below.
            status = ReadWord(address, value);
            if (status != GvcpStatus::kSuccess) break;
            AppendBigEndian32(data, value);
        }
        break;
    case GvcpCommandCode::ReadMemory:
        if (otherHasExclusive) return GvcpAck(command.code, command.requestId, GvcpStatus::kAccessDenied);
        // The acknowledge repeats the address ahead of the bytes, so ReadMemory must append to
        // data and not overwrite it.
        AppendBigEndian32(data, command.address);
        status = ReadMemory(command.address, command.count, data);
        break;
    case GvcpCommandCode::WriteRegister: {
        std::uint16_t written = 0;
        for (const RegisterWrite& write : command.writes) {
            // Writes take effect one by one and are not undone: if the second of three fails, the
            // first stays and the acknowledge carries index 1. Access is checked for each write,
            // so a command may take control with its first write and use it in the next.
            status = WriteWord(write.address, write.value, from, now);
            if (status != GvcpStatus::kSuccess) break;
            ++written;
        }
        // The index of the first write that failed, or the number written.
        AppendBigEndian32(data, written);
        break;
    }
    case GvcpCommandCode::WriteMemory:
        status = WriteMemory(command.address, command.data.data(), command.data.size(), from, now);
        AppendBigEndian32(data, status == GvcpStatus::kSuccess ? static_cast<std::uint32_t>(command.data.size()) : 0);
        break;
    case GvcpCommandCode::PacketResend:
        break;
    }
    // A failed command's acknowledge carries its status alone, but for the index of the
    // failed write.
    if (status != GvcpStatus::kSuccess && command.code != GvcpCommandCode::WriteRegister) data.clear();
    return GvcpAck(command.code, command.requestId, status, data);
}

// Appends count bytes to data. A range must lie wholly in one region: the features, the
// description, the bootstrap registers or the camera's own.
std::uint16_t ServedCamera::ReadMemory(std::uint32_t address, std::uint32_t count, std::vector<std::uint8_t>& data) {
    // Computed in 64 bits so that a range near the top of the address space does not wrap:
    // 0xFFFFFFFC + 8 stays above every region's end.
    const std::uint64_t end = std::uint64_t{address} + count;
    if (m_features.Contains(address, count)) {
        // The caller may have put bytes in data already, so the feature's bytes go after them.
        const std::size_t start = data.size();
        data.resize(start + count);
        return m_features.Read(address, data.data() + start, count);
    }
    // A description of 1001 bytes may be read up to 1004, with zeros for the 3 bytes past its end.
    // With aligned requests the slack of 3 never admits a whole extra word.
    if (address >= kDescription && end <= kDescription + m_description.size() + 3) {
        // The last read of the description may round its length up to whole words.
        for (std::uint64_t at = address; at < end; ++at) {
            const std::uint64_t offset = at - kDescription;
            data.push_back(offset < m_description.size() ? static_cast<std::uint8_t>(m_description[offset]) : 0);
        }
        return GvcpStatus::kSuccess;
    }
    const bool bootstrap = end <= kBootstrapEnd;
    const bool camera = address >= kAcquisitionStart && end <= kCameraRegistersEnd;
    if (!bootstrap && !camera) return GvcpStatus::kInvalidAddress;
    for (std::uint32_t word = address; word < end; word += 4) {
        std::uint32_t value = 0;
        const std::uint16_t status = ReadWord(word, value);
        if (status != GvcpStatus::kSuccess) return status;
        AppendBigEndian32(data, value);
    }
    return GvcpStatus::kSuccess;
}

// Needs the sender to be the controller already, unlike WriteWord, so control cannot be taken by a
// memory write.
std::uint16_t ServedCamera::WriteMemory(std::uint32_t address, const std::uint8_t* data, std::size_t count,
                                        const Endpoint& from, Clock::time_point now) {
    if (!IsController(from)) return GvcpStatus::kAccessDenied;
    // Features take the whole block in one call, as their registers are 8 bytes wide and would be
    // torn by word writes.
    if (m_features.Contains(address, count)) return m_features.Write(address, data, count);
    const std::uint64_t end = std::uint64_t{address} + count;
    const bool bootstrap = end <= kBootstrapEnd;
    const bool camera = address >= kAcquisitionStart && end <= kCameraRegistersEnd;
    if (!bootstrap && !camera) {
        // No rounding slack here: a write that runs past the description's end is an invalid
        // address, not a protected one.
        const bool description = address >= kDescription && end <= kDescription + m_description.size();
        return description ? GvcpStatus::kWriteProtect : GvcpStatus::kInvalidAddress;
    }
    if (count % 4 != 0) return GvcpStatus::kBadAlignment;
    for (std::size_t offset = 0; offset < count; offset += 4) {
        // Words before a failing one remain written.
        const std::uint16_t status =
            WriteWord(address + static_cast<std::uint32_t>(offset), ReadBigEndian32(data + offset), from, now);
        if (status != GvcpStatus::kSuccess) return status;
    }
    return GvcpStatus::kSuccess;
}

// Gives one register's value: live ones from the switch, the rest from m_bootstrap. Does not check
// who is asking; Answer has done that. Packet size and delay come from the node map when it has
// those features, else from the camera's own copies.
std::uint16_t ServedCamera::ReadWord(std::uint32_t address, std::uint32_t& value) {
    INode* packetSize = m_features.Find("GevSCPSPacketSize");
    INode* packetDelay = m_features.Find("GevSCPD");
    // Reading a node can throw, which must end as a status in the acknowledge and not leave the
    // control channel.
    try {
        switch (address) {
        case kVersion:
            value = kVersionValue;
            return GvcpStatus::kSuccess;
        case kDeviceMode:
            value = kDeviceModeValue;
            return GvcpStatus::kSuccess;
        case kMacHigh:
            value = 0x0200;  // a locally administered address, the rest of which is the IP address
            return GvcpStatus::kSuccess;
        case kMacLow:
        // The low half of the hardware address is the IP address, so cameras with different
        // addresses also differ there.
        case kCurrentIp:
            value = m_settings.address;
            return GvcpStatus::kSuccess;
        case kSupportedIpConfiguration:
        case kCurrentIpConfiguration:
            value = kPersistentIp;
            return GvcpStatus::kSuccess;
        case kCurrentSubnetMask:
            value = m_settings.subnetMask;
            return GvcpStatus::kSuccess;
        case kNetworkInterfaces:
        case kStreamChannels:
            value = 1;
            return GvcpStatus::kSuccess;
        case kGvcpCapability:
            value = kCapabilities;
            return GvcpStatus::kSuccess;
        case kHeartbeatTimeout:
            value = m_heartbeatTimeout;
            return GvcpStatus::kSuccess;
        case kTickFrequencyHigh:
            value = static_cast<std::uint32_t>(kTickFrequency >> 32);
            return GvcpStatus::kSuccess;
        case kTickFrequencyLow:
            value = static_cast<std::uint32_t>(kTickFrequency & 0xFFFFFFFF);
            return GvcpStatus::kSuccess;
        case kTimestampValueHigh:
            value = static_cast<std::uint32_t>(m_latchedTime >> 32);
            return GvcpStatus::kSuccess;
        case kTimestampValueLow:
            value = static_cast<std::uint32_t>(m_latchedTime & 0xFFFFFFFF);
            return GvcpStatus::kSuccess;
        case kControlChannelPrivilege:
            value = m_privilege;
            return GvcpStatus::kSuccess;
        case kStreamChannelPort:
            value = m_streamPort;
            return GvcpStatus::kSuccess;
        case kStreamChannelPacketSize:
            // The size and the flag share the register: 1500 bytes without fragmenting reads as
            // 0x400005DC.
            value = (packetSize != nullptr ? static_cast<std::uint32_t>(packetSize->GetInteger()) : m_ownPacketSize) |
                    (m_doNotFragment ? kDoNotFragment : 0);
            return GvcpStatus::kSuccess;
        case kStreamChannelPacketDelay:
            value = packetDelay != nullptr ? static_cast<std::uint32_t>(packetDelay->GetInteger()) : m_ownPacketDelay;
            return GvcpStatus::kSuccess;
        case kStreamChannelDestination:
            value = m_streamAddress;
            return GvcpStatus::kSuccess;
        case kStreamChannelSourcePort:
            value = m_stream.SourcePort();
            return GvcpStatus::kSuccess;
        case kTransportLocked:
            value = m_transportLocked;
            return GvcpStatus::kSuccess;
        case kPayloadSize:
            value = static_cast<std::uint32_t>(m_settings.currentLayout().imageSize);
            return GvcpStatus::kSuccess;
        case kAcquisitionStart:
        case kAcquisitionStop:
        case kTimestampControl:
            value = 0;
            return GvcpStatus::kSuccess;
        default:
            break;
        }
    } catch (const GenICam::GenericException&) {
        return StatusOfCurrentException();
    }
    // An aligned address below 0x1000 leaves at least 4 bytes to read, the last word being at
    // 0xFFC.
    if (address >= kBootstrapEnd || address % 4 != 0) return GvcpStatus::kInvalidAddress;
    value = ReadBigEndian32(&m_bootstrap[address]);
    return GvcpStatus::kSuccess;
}

std::uint16_t ServedCamera::WriteWord(std::uint32_t address, std::uint32_t value, const Endpoint& from,
                                      Clock::time_point now) {
    // Comes before the controller check, or nobody could ever become the controller.
    if (address == kControlChannelPrivilege) return WritePrivilege(value, from, now);
    if (!IsController(from)) return GvcpStatus::kAccessDenied;
    try {
        switch (address) {
        case kHeartbeatTimeout:
            // Too short a timeout is raised, not refused: writing 100 stores 500, which a client
            // sees when it reads the register back.
            m_heartbeatTimeout = std::max(value, kMinHeartbeatTimeout);
            return GvcpStatus::kSuccess;
        case kTimestampControl:
            // Latch comes before reset, so writing both bits keeps the time from before the clock
            // went back.
            if ((value & kTimestampLatch) != 0) m_latchedTime = m_clock.Now();
            if ((value & kTimestampReset) != 0) m_clock.Reset();
            return GvcpStatus::kSuccess;
        case kStreamChannelPort:
            m_streamPort = value & 0xFFFF;
            // Port 0 closes the stream channel. Another port is only noted and is used from the
            // next Destination call.
            if (m_streamPort == 0) m_stream.Stop();
            return GvcpStatus::kSuccess;
        case kStreamChannelPacketSize:
            return WritePacketSize(value);
        case kStreamChannelPacketDelay:
            if (INode* delay = m_features.Find("GevSCPD")) {
                delay->SetInteger(value, true);
            } else {
                m_ownPacketDelay = value;
            }
            return GvcpStatus::kSuccess;
        case kStreamChannelDestination:
            m_streamAddress = value;
            return GvcpStatus::kSuccess;
        case kTransportLocked:
            m_transportLocked = value;
            return GvcpStatus::kSuccess;
        case kAcquisitionStart:
            // The start and stop registers act on any nonzero value; writing 0 succeeds and does
            // nothing.
            return value != 0 ? StartAcquisition() : GvcpStatus::kSuccess;
        case kAcquisitionStop:
            if (value != 0) m_stream.Stop();
            return GvcpStatus::kSuccess;
        default:
            break;
        }
    } catch (const GenICam::GenericException&) {
        return StatusOfCurrentException();
    }
    // The one stretch of m_bootstrap a client may change. Bytes are stored highest first, so
    // ReadWord gives back the value written.
    if (address >= kUserDefinedName && address < kUserDefinedName + kUserDefinedNameSize) {
        for (std::uint32_t index = 0; index < 4; ++index)
            m_bootstrap[address + index] = static_cast<std::uint8_t>(value >> (24 - 8 * index));
        return GvcpStatus::kSuccess;
    }
    return address < kBootstrapEnd ? GvcpStatus::kWriteProtect : GvcpStatus::kInvalidAddress;
}

// The first client to ask gets control; others are refused until it is released. The controller
// may call again to change its privilege, which also renews the heartbeat.
std::uint16_t ServedCamera::WritePrivilege(std::uint32_t value, const Endpoint& from, Clock::time_point now) {
    const std::uint32_t bits = value & (kPrivilegeExclusive | kPrivilegeControl);
    if (m_controller && !IsController(from)) return GvcpStatus::kAccessDenied;
    // Giving up control when nobody holds it succeeds without touching the stream.
    if (bits == 0) {
        if (m_controller) ReleaseControl();
        return GvcpStatus::kSuccess;
    }
    m_controller = from;
    m_privilege = bits;
    m_lastHeartbeat = now;
    return GvcpStatus::kSuccess;
}

std::uint16_t ServedCamera::WritePacketSize(std::uint32_t value) {
    const std::uint32_t size = value & kPacketSizeMask;
    if (INode* packetSize = m_features.Find("GevSCPSPacketSize")) {
        // An unchanged size is not set again, so a write that only changes the flag or asks for a
        // test packet leaves the node alone.
        if (static_cast<std::uint32_t>(packetSize->GetInteger()) != size) packetSize->SetInteger(size, true);
    } else {
        m_ownPacketSize = size;
    }
    m_doNotFragment = (value & kDoNotFragment) != 0;
    // Last, because Destination picks up the size and flag stored just above. For example,
    // 0xC00005DC sets 1500 bytes and no fragmenting, then sends a test packet with both.
    if ((value & kFireTestPacket) != 0) m_stream.SendTestPacket(Destination());
    return GvcpStatus::kSuccess;
}

// Takes a snapshot for the stream; later register writes do not alter it.
StreamDestination ServedCamera::Destination() {
    StreamDestination destination;
    destination.address = m_streamAddress;
    destination.port = static_cast<std::uint16_t>(m_streamPort);
    std::uint32_t packetSize = 0;
    // Goes through ReadWord so that the choice between node and own copy is made in one place. The
    // mask then removes the fragment flag that ReadWord mixes in.
    ReadWord(kStreamChannelPacketSize, packetSize);
    destination.packetSize = packetSize & kPacketSizeMask;
    destination.doNotFragment = m_doNotFragment;
    ReadWord(kStreamChannelPacketDelay, destination.packetDelayTicks);
    return destination;
}

void ServedCamera::AnnounceSlowCommand() {
    // Skipped when the sender wants no acknowledge, since it is not waiting for one.
    if (m_settings.sendEarly && m_requestAcknowledged)
        m_settings.sendEarly(m_requester, GvcpPendingAck(m_requestId, kSlowCommandMilliseconds));
}

std::uint16_t ServedCamera::StartAcquisition() {
    // Must go out before Start, which may outlast the client's normal wait. The final acknowledge
    // follows once Start has returned.
    AnnounceSlowCommand();
    m_stream.Start(Destination());
    return GvcpStatus::kSuccess;
}

}  // namespace OrvSdk::Server
