// The GenICam description the served camera offers, generated from its node map: each feature
// with its own name, type, limits, increment, access and entries, on its block of registers
// (featureregisters.h), plus what every GigE Vision camera has (the bootstrap strings, the
// stream channel, the heartbeat, the time stamp, acquisition start and stop, payload size).
#pragma once

#include <string>

#include "runtimeinterface/runtimeinterface.h"
#include "server/featureregisters.h"

namespace OrvSdk::Server {

// The device's properties give the description's model and vendor names.
std::string GenerateDescription(const FeatureRegisters& features, const DeviceProperties& properties);

}  // namespace OrvSdk::Server
