// The shared state of a GigE Vision device.
#include "runtime/transport/gigevision/devicestate.h"

#include <GenICam/GenericException.h>

namespace OrvSdk::GigEVision {

void DeviceState::RequirePresent() const {
    if (removed.load()) ORV_SDK_THROW(RuntimeException, "The device " + serialNumber + " has been removed");
}

}  // namespace OrvSdk::GigEVision
