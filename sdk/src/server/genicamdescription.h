// The GenICam description the served camera offers, generated from its node map: each feature
// with its own name, type, limits, increment, access and entries, on its block of registers
// (featureregisters.h), plus what every GigE Vision camera has (the bootstrap strings, the
// stream channel, the heartbeat, the time stamp, acquisition start and stop, payload size).
#pragma once

#include <set>
#include <string>

#include "runtime/transport/emulation/emulateddevice.h"
#include "runtimeinterface/runtimeinterface.h"
#include "server/featureregisters.h"

namespace OrvSdk::Server {

// What the node map's interface does not tell of the features.
struct FeatureTraits {
    // Not writable while TLParamsLocked is set (GenICam's pIsLocked): those that set the image
    // layout, which the camera locks while it acquires.
    std::set<std::string> lockedWhileAcquiring;
};

// What the emulated device tells of its features beyond its nodes.
FeatureTraits TraitsOf(const Emulation::EmulatedDevice& device);

// The device's properties give the description's model and vendor names.
std::string GenerateDescription(const FeatureRegisters& features, const DeviceProperties& properties,
                                const FeatureTraits& traits);

}  // namespace OrvSdk::Server
