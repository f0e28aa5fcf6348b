// The camera of the IEEE 1394 family, with one member per feature it binds.
#pragma once

#include <pylon/Basler1394Enums.h>
#include <pylon/CameraFeatures.h>
#include <pylon/InstantCamera.h>

namespace Pylon {

// Serves devices of the class "Basler1394" only.
class CBasler1394InstantCamera : public CInstantCamera {
public:
    static constexpr const char* kDeviceClass = "Basler1394";

    CBasler1394InstantCamera();
    // A device of another class is refused with LogicalErrorException; under Cleanup_Delete
    // the camera destroys it before the exception leaves, so the caller never frees it.
    explicit CBasler1394InstantCamera(IPylonDevice* device, ECleanup cleanup = Cleanup_Delete);
    ~CBasler1394InstantCamera() override;

#define ORV_1394_FEATURE_MEMBER(Kind, Name) ORV_PYLON_FEATURE_MEMBER(Basler_IIDC1394CameraParams, Kind, Name)
    ORV_PYLON_CAMERA_FEATURES(ORV_1394_FEATURE_MEMBER)
#undef ORV_1394_FEATURE_MEMBER

protected:
    void BindFeatures(OrvSdk::IDevice* device) override;
};

}  // namespace Pylon
