// GigE Vision discovery within a scope: a broadcast discovery command from each interface the
// scope names and a unicast one to each address it names, nothing else. Written here rather
// than taken from Aravis, whose discovery broadcasts on every interface and drops the
// user-defined name of the answer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/transport/gigevision/discoveryscope.h"

namespace OrvSdk::GigEVision {

inline constexpr std::uint16_t kGvcpPort = 3956;

// One camera's discovery answer, and the local address it answered to.
struct DiscoveredDevice {
    std::uint32_t deviceAddress = 0;     // IPv4, host byte order; where Discover reached it
    std::uint32_t interfaceAddress = 0;  // the local address the answer came in on
    std::string macAddress;              // "00:30:53:01:02:03"
    std::string manufacturerName;
    std::string modelName;
    std::string deviceVersion;
    std::string serialNumber;
    std::string userDefinedName;
};

// The discovery command with the given request id.
std::vector<std::uint8_t> DiscoveryCommand(std::uint16_t requestId);

// A discovery acknowledge, or nothing when the bytes are not one (wrong header, answer,
// status or length).
std::optional<DiscoveredDevice> ParseDiscoveryAck(const std::uint8_t* data, std::size_t size);

// Asks the scope, again at steps of the window while an address has not answered and for each
// broadcast, and collects the answers until every addressed camera answered (address-only
// scopes) or the window closed. One entry per device address, in the order of the scope's
// entries; the cameras one entry's broadcast finds by serial number, then address.
// Only answers to our request id count; a device asked directly is used at the address asked,
// one that answers a broadcast at the address its answer came from (an unspecified, broadcast
// or multicast one is dropped), whatever address its answer claims.
// An interface the machine lacks or that has no IPv4 address contributes nothing.
std::vector<DiscoveredDevice> Discover(const DiscoveryScope& scope, std::chrono::milliseconds window);

}  // namespace OrvSdk::GigEVision
