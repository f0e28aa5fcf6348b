// The SDK camera behind a camera object of the detection functions, for the library's own
// views onto it (the features by name).
#pragma once

#include <pylon/InstantCamera.h>

namespace Orvane::Cameras {

class SdkCameraAccess {
public:
    virtual Pylon::CInstantCamera& GetSdkCamera() = 0;

protected:
    ~SdkCameraAccess() = default;
};

}  // namespace Orvane::Cameras
