#include "cameraaccess.h"

#include "errors.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"

namespace OrvCam {

std::unique_ptr<InstantCameraWrapperBase> DetectRequiredCamera(const std::string& name) {
    std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera(name);
    if (!camera) {
        throw NoCameraFound(name.empty() ? "no camera found" : "no camera found for the name '" + name + "'");
    }
    return camera;
}

}  // namespace OrvCam
