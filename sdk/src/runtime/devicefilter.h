// Device selection by properties, the same for every transport.
#pragma once

#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk {

// A filter matches a device when every property set in it equals the device's.
inline bool MatchesFilter(const DeviceProperties& device, const DeviceProperties& filter) {
    for (const auto& [name, value] : filter) {
        const auto found = device.find(name);
        if (found == device.end() || found->second != value) return false;
    }
    return true;
}

}  // namespace OrvSdk
