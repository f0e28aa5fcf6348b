// Where the served camera keeps what a GigE Vision client reads and writes: the bootstrap
// registers every such camera has, the camera's own registers (acquisition, payload size), its
// GenICam description, and one block of registers per feature of its node map.
#pragma once

#include <cstdint>

namespace OrvSdk::Server::MemoryMap {

// Bootstrap registers.
inline constexpr std::uint32_t kBootstrapEnd = 0x1000;
inline constexpr std::uint32_t kVersion = 0x0000;
inline constexpr std::uint32_t kDeviceMode = 0x0004;
inline constexpr std::uint32_t kMacHigh = 0x0008;
inline constexpr std::uint32_t kMacLow = 0x000C;
inline constexpr std::uint32_t kSupportedIpConfiguration = 0x0010;
inline constexpr std::uint32_t kCurrentIpConfiguration = 0x0014;
inline constexpr std::uint32_t kCurrentIp = 0x0024;
inline constexpr std::uint32_t kCurrentSubnetMask = 0x0034;
inline constexpr std::uint32_t kManufacturerName = 0x0048;
inline constexpr std::uint32_t kModelName = 0x0068;
inline constexpr std::uint32_t kDeviceVersion = 0x0088;
inline constexpr std::uint32_t kManufacturerInfo = 0x00A8;
inline constexpr std::uint32_t kSerialNumber = 0x00D8;
inline constexpr std::uint32_t kUserDefinedName = 0x00E8;
inline constexpr std::uint32_t kUserDefinedNameSize = 16;
inline constexpr std::uint32_t kDiscoveryDataSize = 0x00F8;  // what a discovery acknowledge carries
inline constexpr std::uint32_t kFirstUrl = 0x0200;
inline constexpr std::uint32_t kUrlSize = 512;
inline constexpr std::uint32_t kNetworkInterfaces = 0x0600;
inline constexpr std::uint32_t kStreamChannels = 0x0904;
inline constexpr std::uint32_t kGvcpCapability = 0x0934;
inline constexpr std::uint32_t kHeartbeatTimeout = 0x0938;
inline constexpr std::uint32_t kTickFrequencyHigh = 0x093C;
inline constexpr std::uint32_t kTickFrequencyLow = 0x0940;
inline constexpr std::uint32_t kTimestampControl = 0x0944;
inline constexpr std::uint32_t kTimestampValueHigh = 0x0948;
inline constexpr std::uint32_t kTimestampValueLow = 0x094C;
inline constexpr std::uint32_t kControlChannelPrivilege = 0x0A00;
inline constexpr std::uint32_t kStreamChannelPort = 0x0D00;
inline constexpr std::uint32_t kStreamChannelPacketSize = 0x0D04;
inline constexpr std::uint32_t kStreamChannelPacketDelay = 0x0D08;
inline constexpr std::uint32_t kStreamChannelDestination = 0x0D18;
inline constexpr std::uint32_t kStreamChannelSourcePort = 0x0D1C;

// Bits of the registers above.
inline constexpr std::uint32_t kPrivilegeExclusive = 0x1;
inline constexpr std::uint32_t kPrivilegeControl = 0x2;
inline constexpr std::uint32_t kFireTestPacket = 0x80000000;
inline constexpr std::uint32_t kDoNotFragment = 0x40000000;
inline constexpr std::uint32_t kPacketSizeMask = 0xFFFF;
inline constexpr std::uint32_t kTimestampReset = 0x1;
inline constexpr std::uint32_t kTimestampLatch = 0x2;
inline constexpr std::uint32_t kCapabilityPacketResend = 0x4;
inline constexpr std::uint32_t kCapabilityWriteMemory = 0x2;
inline constexpr std::uint32_t kCapabilityPendingAck = 0x20;
inline constexpr std::uint32_t kCapabilitySerialNumber = 0x40000000;
inline constexpr std::uint32_t kCapabilityUserDefinedName = 0x80000000;
inline constexpr std::uint32_t kMinHeartbeatTimeout = 500;
inline constexpr std::uint32_t kDefaultHeartbeatTimeout = 3000;

// The camera's own registers, each 4 bytes.
inline constexpr std::uint32_t kAcquisitionStart = 0x8000;
inline constexpr std::uint32_t kAcquisitionStop = 0x8004;
inline constexpr std::uint32_t kTransportLocked = 0x8008;
inline constexpr std::uint32_t kPayloadSize = 0x800C;
inline constexpr std::uint32_t kCameraRegistersEnd = 0x8010;

// The GenICam description, read-only, as long as it is.
inline constexpr std::uint32_t kDescription = 0x10000;

// The features: from here one block per feature, of 8-byte big-endian registers (value,
// minimum, maximum, increment), in the order of the node map's names.
inline constexpr std::uint32_t kFeatures = 0x01000000;
inline constexpr std::uint32_t kFeatureBlockSize = 0x20;
inline constexpr std::uint32_t kFeatureRegisterSize = 8;

}  // namespace OrvSdk::Server::MemoryMap
