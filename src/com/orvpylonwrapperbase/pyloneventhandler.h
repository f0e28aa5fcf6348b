// The event bridge: the SDK camera's image and device-removal notifications become calls of
// the application's callbacks. Only ever a base of a camera object, which outlives every
// registration of it with the SDK camera.
#pragma once

#include <pylon/ConfigurationEventHandler.h>
#include <pylon/ImageEventHandler.h>

#include "orvpylonwrapper3x/instantcamerawrapperbase.h"

namespace Orvane::Cameras {

class PylonEventHandler : public Pylon::CImageEventHandler, public Pylon::CConfigurationEventHandler {
public:
    ~PylonEventHandler() override = default;

    // Grab thread: hands the image to the callback, or drops it when there is none. What
    // the callback throws goes on to the SDK, which catches and counts it.
    void OnImageGrabbed(Pylon::CInstantCamera& camera, const Pylon::CGrabResultPtr& grabResult) override;
    // A thread of the SDK, once per removal.
    void OnCameraDeviceRemoved(Pylon::CInstantCamera& camera) override;

protected:
    PylonEventHandler() = default;

    // Read on SDK threads without a lock: the camera object's callers replace them only
    // while no notification of their kind can arrive.
    ImageGrabbedCallback m_imageGrabbedCallback;
    CameraDeviceRemovedCallback m_cameraDeviceRemovedCallback;
};

}  // namespace Orvane::Cameras
