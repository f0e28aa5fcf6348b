// Commands whose own positional argument follows the camera's NAME: NAME may be left out
// (the first camera, or --serial), and then the one positional CLI11 put into NAME is the
// command's own.
#pragma once

#include <string>

#include "cameraaccess.h"

namespace OrvCam {

inline void TakeNameWhenAlone(CameraChoice& choice, std::string& argument) {
    if (!argument.empty()) return;
    argument = choice.name;
    choice.name.clear();
}

}  // namespace OrvCam
