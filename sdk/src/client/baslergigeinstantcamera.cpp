// The GigE family's camera.
#include <pylon/BaslerGigEInstantCamera.h>

#include "client/featurebinding.h"

namespace Pylon {

// Ties the common camera to its device class and binds two feature lists, the shared one and the
// family's own.
CBaslerGigEInstantCamera::CBaslerGigEInstantCamera() : CInstantCamera(kDeviceClass) {}

CBaslerGigEInstantCamera::CBaslerGigEInstantCamera(IPylonDevice* device, ECleanup cleanup)
    : CInstantCamera(kDeviceClass) {
    Attach(device, cleanup);
}

CBaslerGigEInstantCamera::~CBaslerGigEInstantCamera() { ReleaseDevice(); }

void CBaslerGigEInstantCamera::BindFeatures(OrvSdk::IDevice* device) {
    // Each list entry expands to a Bind call that uses the parameter device by name.
    ORV_PYLON_CAMERA_FEATURES(ORV_PYLON_BIND_FEATURE)
    ORV_GIGE_ONLY_FEATURES(ORV_PYLON_BIND_FEATURE)
}

}  // namespace Pylon
