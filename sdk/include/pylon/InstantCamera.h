// The instant camera: one device, its configuration and image event handlers, grabbing on
// a thread of the SDK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <GenApi/INodeMap.h>
#include <pylon/ConfigurationEventHandler.h>
#include <pylon/DeviceInfo.h>
#include <pylon/ImageEventHandler.h>
#include <pylon/PylonDevice.h>

namespace OrvSdk {
class IDevice;
}

namespace Pylon {

enum ERegistrationMode { RegistrationMode_ReplaceAll = 0, RegistrationMode_Append = 1 };
// Whether the camera destroys what it is given (a device, a handler) when it lets go of it.
enum ECleanup { Cleanup_None = 0, Cleanup_Delete = 1 };
enum EGrabStrategy {
    GrabStrategy_OneByOne = 0,
    GrabStrategy_LatestImageOnly,
    GrabStrategy_LatestImages,
    GrabStrategy_UpcomingImage,
};
enum EGrabLoop { GrabLoop_ProvidedByInstantCamera = 0, GrabLoop_ProvidedByUser = 1 };

struct GrabStatistics {
    std::uint64_t delivered = 0;      // images passed to the image event handlers, failed ones included
    std::uint64_t failed = 0;         // of those, failed grabs
    std::uint64_t skipped = 0;        // frames the camera produced that no buffer was free for
    std::uint64_t handlerErrors = 0;  // exceptions that left a handler of this camera
};

// Handlers run while the application registers or deregisters others: a deregistration
// returns once no notification runs the handler any more (from inside a notification it
// returns at once and the handler goes after the notification). No lock is held while a
// handler runs, so a handler may call the camera, StopGrabbing included, and may even destroy
// it: the handlers after it are not called, the rest of the teardown waits for the
// notification to return, and the operation that notified (Open, StopGrabbing, ...) returns
// at once.
class CInstantCamera {
public:
    CInstantCamera();
    // Attaches the device as Attach does.
    explicit CInstantCamera(IPylonDevice* device, ECleanup cleanup = Cleanup_Delete);
    // Stops grabbing and lets go of the device (destroying it under Cleanup_Delete), then
    // deregisters every handler, destroying those registered under Cleanup_Delete.
    virtual ~CInstantCamera();
    CInstantCamera(const CInstantCamera&) = delete;
    CInstantCamera& operator=(const CInstantCamera&) = delete;

    // Lets go of the current device as DestroyDevice does, then attaches this one; null
    // only lets go. The cleanup value decides from this call on, a refusal included: a
    // device refused under Cleanup_Delete is destroyed before the exception leaves.
    // Refused: a device attached to another camera, one of a class the camera does not
    // serve (LogicalErrorException).
    void Attach(IPylonDevice* device, ECleanup cleanup = Cleanup_Delete);
    bool IsPylonDeviceAttached() const noexcept;
    // Stops grabbing, detaches the device and destroys it under Cleanup_Delete; under
    // Cleanup_None the device stays as it is (open or not) for its owner.
    void DestroyDevice();
    // Stops grabbing and detaches the device; the caller owns it from then on (null when
    // none is attached).
    IPylonDevice* DetachDevice();

    void Open();
    // Stops grabbing first.
    void Close();
    bool IsOpen() const;
    bool IsCameraDeviceRemoved() const;
    // Valid while the device is attached; LogicalErrorException when none is.
    const CDeviceInfo& GetDeviceInfo() const;
    // Every feature of the attached device by name; valid while the device is attached,
    // LogicalErrorException when none is.
    GenApi::INodeMap& GetNodeMap();

    // Grabs until StopGrabbing; images go to the image event handlers on the grab thread.
    void StartGrabbing(EGrabStrategy strategy = GrabStrategy_OneByOne,
                       EGrabLoop loop = GrabLoop_ProvidedByInstantCamera);
    // Stops by itself after maxImages images; 0 is refused (InvalidArgumentException).
    void StartGrabbing(std::size_t maxImages, EGrabStrategy strategy = GrabStrategy_OneByOne,
                       EGrabLoop loop = GrabLoop_ProvidedByInstantCamera);
    // Callable from inside an image event handler: grabbing ends after that handler returns.
    void StopGrabbing();
    bool IsGrabbing() const;
    // The attached device's counts and this camera's handler errors; zeros without a device.
    GrabStatistics GetGrabStatistics() const;

    // ReplaceAll deregisters the others first. A handler may be appended more than once
    // only while none of its registrations is under Cleanup_Delete (LogicalErrorException).
    void RegisterImageEventHandler(CImageEventHandler* handler, ERegistrationMode mode, ECleanup cleanup);
    void RegisterConfiguration(CConfigurationEventHandler* handler, ERegistrationMode mode, ECleanup cleanup);
    // Removes the earliest registration of the handler; false when it has none.
    bool DeregisterImageEventHandler(CImageEventHandler* handler);
    bool DeregisterConfiguration(CConfigurationEventHandler* handler);

protected:
    // For camera families: Attach refuses devices whose "DeviceClass" differs.
    explicit CInstantCamera(const char* deviceClass);

    // Binds the family's feature members to the device's nodes; null unbinds them. Called
    // when a device is attached and when it is let go.
    virtual void BindFeatures(OrvSdk::IDevice* device);

    // What the destructor does; a family's destructor calls it first so that its feature
    // members outlive every notification. Never throws.
    void ReleaseDevice() noexcept;

private:
    friend class CTlFactory;  // takes the device away at the last termination
    class Impl;

    void CheckAttachable(IPylonDevice* device, ECleanup cleanup) const;
    OrvSdk::IDevice& AttachedDevice() const;
    void StartGrabbingWith(bool counted, std::uint64_t maxImages, EGrabStrategy strategy, EGrabLoop loop);
    // Detaches an attached device whose grabbing has stopped.
    IPylonDevice* DetachStopped() noexcept;

    const char* m_deviceClass = nullptr;  // null: any class
    std::shared_ptr<Impl> m_impl;         // held by a running notification, too
};

}  // namespace Pylon
