// The event bridge's two notifications.
#include "com/orvpylonwrapperbase/pyloneventhandler.h"

#include "com/orvpylonwrapperbase/grabresultwrapperimplementation.h"

namespace Orvane::Cameras {

void PylonEventHandler::OnImageGrabbed(Pylon::CInstantCamera& /*camera*/, const Pylon::CGrabResultPtr& grabResult) {
    // On the stack: an image costs no allocation and no copy.
    GrabResultWrapperImplementation result(grabResult);
    if (!m_imageGrabbedCallback) return;
    m_imageGrabbedCallback(result);
}

void PylonEventHandler::OnCameraDeviceRemoved(Pylon::CInstantCamera& /*camera*/) {
    if (!m_cameraDeviceRemovedCallback) return;
    m_cameraDeviceRemovedCallback();
}

}  // namespace Orvane::Cameras
