// Finding the camera a command works on.
#pragma once

#include <memory>
#include <string>

class InstantCameraWrapperBase;

namespace OrvCam {

// The camera that DetectCamera picks for the name (empty: the first); NoCameraFound when
// there is none.
std::unique_ptr<InstantCameraWrapperBase> DetectRequiredCamera(const std::string& name);

}  // namespace OrvCam
