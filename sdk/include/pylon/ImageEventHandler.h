// The receiver of a camera's images. Every notification does nothing unless overridden.
#pragma once

#include <cstddef>

#include <pylon/GrabResultPtr.h>

namespace Pylon {

class CInstantCamera;

// Notifications arrive on the camera's grab thread, one image at a time and in order. An
// exception that leaves a notification is caught by the camera, traced and counted.
class CImageEventHandler {
public:
    virtual ~CImageEventHandler() = default;

    virtual void OnImagesSkipped(CInstantCamera& /*camera*/, std::size_t /*countOfSkippedImages*/) {}
    virtual void OnImageGrabbed(CInstantCamera& /*camera*/, const CGrabResultPtr& /*grabResult*/) {}
    virtual void OnImageEventHandlerRegistered(CInstantCamera& /*camera*/) {}
    virtual void OnImageEventHandlerDeregistered(CInstantCamera& /*camera*/) {}
    // Called by a camera that the handler was registered with under Cleanup_Delete.
    virtual void DestroyImageEventHandler() { delete this; }
};

}  // namespace Pylon
