// The event bridge: the SDK camera's image and device-removal notifications become calls of
// the application's callbacks. Only ever a base of a camera object, which outlives every
// registration of it with the SDK camera.
//
// The application may destroy the camera object from inside either callback. Each callback
// lives in a place of its own, so that its destruction can wait: a camera object destroyed
// from inside its own callback hands its callbacks to that notification, which destroys them
// once the callback has returned, and nothing touches the camera object after the call.
#pragma once

#include <memory>

#include <pylon/ConfigurationEventHandler.h>
#include <pylon/ImageEventHandler.h>

#include "orvpylonwrapper3x/instantcamerawrapperbase.h"

namespace Orvane::Cameras {

class PylonEventHandler : public Pylon::CImageEventHandler, public Pylon::CConfigurationEventHandler {
public:
    ~PylonEventHandler() override;

    // Grab thread: hands the image to the callback, or drops it when there is none. What
    // the callback throws goes on to the SDK, which catches and counts it.
    void OnImageGrabbed(Pylon::CInstantCamera& camera, const Pylon::CGrabResultPtr& grabResult) override;
    // A thread of the SDK, once per removal.
    void OnCameraDeviceRemoved(Pylon::CInstantCamera& camera) override;

protected:
    PylonEventHandler();
    PylonEventHandler(const PylonEventHandler&) = delete;
    PylonEventHandler& operator=(const PylonEventHandler&) = delete;

    // Read on SDK threads without a lock: the camera object's callers replace them only
    // while no notification of their kind can arrive. Never null.
    std::unique_ptr<ImageGrabbedCallback> m_imageGrabbedCallback;
    std::unique_ptr<CameraDeviceRemovedCallback> m_cameraDeviceRemovedCallback;
};

}  // namespace Orvane::Cameras
