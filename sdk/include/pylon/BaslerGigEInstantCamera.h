// The camera of the GigE family, with one member per feature it binds.
#pragma once

#include <pylon/BaslerGigEEnums.h>
#include <pylon/CameraFeatures.h>
#include <pylon/InstantCamera.h>

// The GigE transport features, beyond the features both families bind.
#define ORV_GIGE_ONLY_FEATURES(X)            \
    X(Enumeration, GevStreamChannelSelector) \
    X(Integer, GevSCPSPacketSize)            \
    X(Integer, GevSCPD)                      \
    X(Enumeration, ParameterSelector)        \
    X(Boolean, RemoveLimits)

namespace Pylon {

// Serves devices of the class "BaslerGigE" only.
class CBaslerGigEInstantCamera : public CInstantCamera {
public:
    static constexpr const char* kDeviceClass = "BaslerGigE";

    CBaslerGigEInstantCamera();
    // A device of another class is refused with LogicalErrorException; under Cleanup_Delete
    // the camera destroys it before the exception leaves, so the caller never frees it.
    explicit CBaslerGigEInstantCamera(IPylonDevice* device, ECleanup cleanup = Cleanup_Delete);
    ~CBaslerGigEInstantCamera() override;

#define ORV_GIGE_FEATURE_MEMBER(Kind, Name) ORV_PYLON_FEATURE_MEMBER(Basler_GigECamera, Kind, Name)
    ORV_PYLON_CAMERA_FEATURES(ORV_GIGE_FEATURE_MEMBER)
    ORV_GIGE_ONLY_FEATURES(ORV_GIGE_FEATURE_MEMBER)
#undef ORV_GIGE_FEATURE_MEMBER

protected:
    void BindFeatures(OrvSdk::IDevice* device) override;
};

}  // namespace Pylon
