// The emulation transport: the emulated cameras that ORV_CAMERA_EMULATION asks for, read at
// each start. Unset or empty: no cameras. "default": the built-in set,
//   GigE "Emulated GigE", model "Emulated GigE Camera", serial 21000001, and
//   IEEE 1394 "Emulated 1394", model "Emulated 1394 Camera", serial 11000001,
// each with its family's default features (defaultfeatures.cpp). Anything else: the path of
// a JSON description (description.h).
#pragma once

#include <memory>

#include "runtime/emulationhooks.h"
#include "runtime/transport.h"

namespace OrvSdk::Emulation {

struct EmulationTransportWithHooks {
    std::unique_ptr<ITransport> transport;
    IEmulationHooks* hooks;  // the transport's own
};

EmulationTransportWithHooks MakeEmulationTransport();

}  // namespace OrvSdk::Emulation
