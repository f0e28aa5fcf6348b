// The shared state of a GigE Vision device.
#include "runtime/transport/gigevision/devicestate.h"

#include <GenICam/GenericException.h>

namespace OrvSdk::GigEVision {

// Keeps the removal flag readable without a lock, while the handler and its once-only report share
// a mutex.
void DeviceState::RequirePresent() const {
    if (removed.load()) ORV_SDK_THROW(RuntimeException, "The device " + serialNumber + " has been removed");
}

void DeviceState::MarkRemoved() {
    // Set before the lock, so other threads see the removal even while the handler is still
    // running.
    removed = true;
    const std::lock_guard<std::mutex> lock(m_handlerMutex);
    if (m_removalReported || !m_removalHandler) return;
    m_removalReported = true;
    m_removalHandler();
}

void DeviceState::SetRemovalHandler(std::function<void()> handler) {
    const std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_removalHandler = std::move(handler);
}

}  // namespace OrvSdk::GigEVision
