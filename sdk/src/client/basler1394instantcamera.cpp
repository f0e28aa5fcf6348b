// The IEEE 1394 family's camera.
#include <pylon/Basler1394InstantCamera.h>

#include "client/featurebinding.h"

namespace Pylon {

// Ties the common camera to one device class and binds its feature members by name.
CBasler1394InstantCamera::CBasler1394InstantCamera() : CInstantCamera(kDeviceClass) {}

CBasler1394InstantCamera::CBasler1394InstantCamera(IPylonDevice* device, ECleanup cleanup)
    : CInstantCamera(kDeviceClass) {
    // Attached here, not in the base constructor, where the virtual BindFeatures would not yet
    // reach this class.
    Attach(device, cleanup);
}

CBasler1394InstantCamera::~CBasler1394InstantCamera() { ReleaseDevice(); }

void CBasler1394InstantCamera::BindFeatures(OrvSdk::IDevice* device) {
    ORV_PYLON_CAMERA_FEATURES(ORV_PYLON_BIND_FEATURE)
}

}  // namespace Pylon
