// The receiver of a camera's state changes. Every notification does nothing unless overridden.
#pragma once

namespace Pylon {

class CInstantCamera;

// Notifications arrive on the thread that changes the camera's state, except
// OnCameraDeviceRemoved, which arrives once on a thread of the SDK. An exception that leaves
// a notification is caught by the camera, traced and counted; the operation goes on.
class CConfigurationEventHandler {
public:
    virtual ~CConfigurationEventHandler() = default;

    virtual void OnAttach(CInstantCamera& /*camera*/) {}
    virtual void OnAttached(CInstantCamera& /*camera*/) {}
    virtual void OnOpen(CInstantCamera& /*camera*/) {}
    virtual void OnOpened(CInstantCamera& /*camera*/) {}
    virtual void OnClose(CInstantCamera& /*camera*/) {}
    virtual void OnClosed(CInstantCamera& /*camera*/) {}
    virtual void OnGrabStart(CInstantCamera& /*camera*/) {}
    virtual void OnGrabStarted(CInstantCamera& /*camera*/) {}
    virtual void OnGrabStop(CInstantCamera& /*camera*/) {}
    virtual void OnGrabStopped(CInstantCamera& /*camera*/) {}
    virtual void OnCameraDeviceRemoved(CInstantCamera& /*camera*/) {}
    virtual void OnConfigurationRegistered(CInstantCamera& /*camera*/) {}
    virtual void OnConfigurationDeregistered(CInstantCamera& /*camera*/) {}
    // Called by a camera that the handler was registered with under Cleanup_Delete.
    virtual void DestroyConfiguration() { delete this; }
};

}  // namespace Pylon
