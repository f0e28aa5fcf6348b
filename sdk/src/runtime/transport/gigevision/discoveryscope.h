// Where GigE Vision discovery may look, from ORV_GIGE_DISCOVERY: "off" (also unset or empty),
// "all" (a broadcast on every interface), or a comma-separated list of interface names (a
// broadcast on that interface only) and camera IPv4 addresses (asked directly, no broadcast).
// Discovery broadcasts, so it stays off until a user names where cameras may be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace OrvSdk::GigEVision {

inline constexpr const char* kDiscoveryVariable = "ORV_GIGE_DISCOVERY";

struct DiscoveryScope {
    bool all = false;
    std::vector<std::string> interfaces;   // in the order given, each once
    std::vector<std::uint32_t> addresses;  // IPv4 in host byte order, in the order given, each once
    // Where each interface and each address stands among all the entries (0 for the first),
    // parallel to the lists above: the order discovery lists its cameras in.
    std::vector<std::size_t> interfacePositions;
    std::vector<std::size_t> addressPositions;

    bool IsOff() const { return !all && interfaces.empty() && addresses.empty(); }
};

// nullptr or "" is off. A value that cannot be used raises an InvalidArgumentException naming
// the variable and the entry.
DiscoveryScope ParseDiscoveryScope(const char* setting);

// "192.168.0.10"
std::string FormatAddress(std::uint32_t address);

}  // namespace OrvSdk::GigEVision
