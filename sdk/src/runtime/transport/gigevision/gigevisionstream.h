// The image stream of a GigE Vision camera: GVSP through Aravis's stream (packet resend, a
// socket buffer sized to the payload), the acquisition started once the engine's buffers
// are queued and stopped when it ends. Incomplete frames come out failed with the reason; the removal that the control
// channel's heartbeat finds ends the stream.
#pragma once

#include <memory>

#include "runtime/transport.h"
#include "runtime/transport/gigevision/aravisdeclarations.h"
#include "runtime/transport/gigevision/devicestate.h"

namespace OrvSdk::GigEVision {

// Holds a reference to the device, so the stream may outlive the transport device; call with
// the state's lock not held.
std::unique_ptr<IStream> OpenGigEVisionStream(ArvDevice* device, std::shared_ptr<DeviceState> state,
                                              FrameLayout layout);

}  // namespace OrvSdk::GigEVision
