// The camera object as the application sees it: 52 operations in a fixed order (the binary
// interface applications are built against: never reorder), the device information, the
// grab result handed to the image callback, and the GigE interface settings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "enumwrappers.h"
#include "orvexport.h"
#include "valuewrappers.h"

class ORV_API DeviceInfoWrapper {
public:
    virtual ~DeviceInfoWrapper() = default;
    // Narrow texts: one byte per UTF-16 code unit of the camera's text (its low 8 bits).
    virtual std::string GetModelName() = 0;
    virtual std::string GetFriendlyName() = 0;
};

// Valid only during the image callback that received it, and so are the bytes of GetBuffer
// unless the callback keeps them with GetSharedBuffer.
class ORV_API GrabResultWrapper {
public:
    virtual ~GrabResultWrapper() = default;
    virtual bool GrabSucceeded() = 0;
    // The image bytes in the SDK's buffer, untyped; the callback may work on them in place.
    virtual void* GetBuffer() = 0;
    virtual std::uint64_t GetImageSize() = 0;
    virtual std::wstring GetErrorDescription() = 0;
    // Keeps the bytes of GetBuffer past the callback, without a copy: called during the
    // callback, it returns shared ownership of them. The SDK then no longer reuses that
    // memory for later images (it takes another buffer in its place), and the bytes stay
    // allocated and unchanged by the camera past StopGrabbing, Close and the destruction of
    // the camera object, until the last copy of the pointer goes; from then on the camera may
    // take the memory back for later images. Later calls for the same image share the same
    // bytes. Costs nothing for the images that nobody keeps.
    virtual std::shared_ptr<void> GetSharedBuffer() = 0;
};

struct CameraInterfaceSettings {
    std::int32_t Reserved;  // kept for the record's layout; no operation reads it
    std::int32_t PacketSize;
    std::int32_t InterPacketDelay;
};

using ImageGrabbedCallback = std::function<void(GrabResultWrapper&)>;
using CameraDeviceRemovedCallback = std::function<void()>;

// Threads. The application calls each camera object from one thread at a time. The callbacks
// run on threads of the SDK: the image callback on the grab thread, one image after the other,
// the removal callback on a thread of the SDK once per removal; either may run while another
// thread of the application is inside a call of the same camera object. A callback may call
// its camera object (StopGrabbing from the image callback ends grabbing once the callback
// returns); the application keeps such calls and those of its other threads apart (a lock of
// its own), with one exception: GetDeviceInfo and the parameter getters may be called from any
// number of threads at once, callbacks included. Each makes its object at its first call and
// returns that same object to every caller, for the camera object's life; what is then called
// on the object (reads, writes) follows the one-thread-at-a-time rule again. Destroying the
// camera object ends the objects of its getters.
class ORV_API InstantCameraWrapperBase {
public:
    virtual ~InstantCameraWrapperBase() = default;
    virtual void ApplyCameraInterfaceSettings(const CameraInterfaceSettings& settings) = 0;
    // Callbacks run on threads of the SDK: set them while no notification of that kind can
    // arrive (the image callback while not grabbing, the removal callback while closed). A
    // callback may destroy its camera object: it runs on to its end with what it captured,
    // but the grab result it was handed is gone with the camera.
    virtual void SetImageGrabbedCallback(ImageGrabbedCallback callback) = 0;
    virtual void SetCameraDeviceRemovedCallback(CameraDeviceRemovedCallback callback) = 0;
    virtual bool IsCameraDeviceRemoved() = 0;
    virtual bool IsGrabbing() = 0;
    virtual void StartGrabbing(std::uint64_t maxImages) = 0;
    virtual void StartGrabbing() = 0;
    virtual void StopGrabbing() = 0;
    virtual bool IsOpen() = 0;
    // Each call registers the callbacks again (Close removes them); a call that fails takes
    // back its own registrations, so that Open may be retried.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual DeviceInfoWrapper& GetDeviceInfo() = 0;
    virtual IntegerWrapper& GetSensorWidth() = 0;
    virtual IntegerWrapper& GetSensorHeight() = 0;
    virtual IntegerWrapper& GetWidthMax() = 0;
    virtual IntegerWrapper& GetHeightMax() = 0;
    virtual IntegerWrapper& GetOffsetX() = 0;
    virtual IntegerWrapper& GetOffsetY() = 0;
    virtual IntegerWrapper& GetWidth() = 0;
    virtual IntegerWrapper& GetHeight() = 0;
    virtual IntegerWrapper& GetAutoFunctionAOIWidth() = 0;
    virtual IntegerWrapper& GetAutoFunctionAOIHeight() = 0;
    virtual IntegerWrapper& GetAutoFunctionAOIOffsetX() = 0;
    virtual IntegerWrapper& GetAutoFunctionAOIOffsetY() = 0;
    virtual IntegerWrapper& GetBinningHorizontal() = 0;
    virtual IntegerWrapper& GetBinningVertical() = 0;
    virtual IntegerWrapper& GetExposureTimeRaw() = 0;
    virtual IntegerWrapper& GetGainRaw() = 0;
    virtual IntegerWrapper& GetBlackLevelRaw() = 0;
    virtual IntegerWrapper& GetAutoGainRawLowerLimit() = 0;
    virtual IntegerWrapper& GetAutoGainRawUpperLimit() = 0;
    virtual void RemoveFactoryLimitGain(bool remove) = 0;
    virtual FloatWrapper& GetResultingFrameRateAbs() = 0;
    virtual FloatWrapper& GetAcquisitionFrameRateAbs() = 0;
    virtual BooleanWrapper& GetAcquisitionFrameRateEnable() = 0;
    virtual FloatWrapper& GetExposureTimeAbs() = 0;
    virtual FloatWrapper& GetExposureTimeBaseAbs() = 0;
    virtual FloatWrapper& GetAutoExposureTimeAbsLowerLimit() = 0;
    virtual FloatWrapper& GetAutoExposureTimeAbsUpperLimit() = 0;
    virtual IntegerWrapper& GetTestImage() = 0;
    virtual IntegerWrapper& GetMaxTestImage() = 0;
    virtual TriggerModesWrapper& GetTriggerModes() = 0;
    virtual AcquisitionModesWrapper& GetAcquisitionMode() = 0;
    virtual TriggerActivationsWrapper& GetTriggerActivation() = 0;
    virtual AutoFunctionAOISelectorsWrapper& GetAutoFunctionAOISelector() = 0;
    virtual ExposureModesWrapper& GetExposureMode() = 0;
    virtual AutoFunctionProfilesWrapper& GetAutoFunctionProfile() = 0;
    virtual ExposureAutosWrapper& GetExposureAuto() = 0;
    virtual GainAutosWrapper& GetGainAuto() = 0;
    virtual PixelFormatsWrapper& GetPixelFormat() = 0;
    virtual BalanceWhiteAutosWrapper& GetBalanceWhiteAuto() = 0;
};
