// The GigE Vision transport: the cameras that discovery finds within ORV_GIGE_DISCOVERY
// (discoveryscope.h), read at each start, as devices of the GigE family ("BaslerGigE").
// Off unless the variable names a scope.
#pragma once

#include <memory>

#include "runtime/transport.h"

namespace OrvSdk::GigEVision {

std::unique_ptr<ITransport> MakeGigEVisionTransport();

}  // namespace OrvSdk::GigEVision
