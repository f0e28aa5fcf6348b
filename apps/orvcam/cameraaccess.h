// Finding the camera a command works on, and making sure it is the one the user asked for:
// DetectCamera falls back to the first camera when no name matches, which the tool accepts
// only with --any.
#pragma once

#include <memory>
#include <string>

#include "orvpylonwrapper3x/orvdevicelist.h"

class InstantCameraWrapperBase;

namespace CLI {
class App;
}

namespace OrvCam {

struct CameraChoice {
    std::string name;    // beginning of the user-defined name; empty: the first camera
    std::string serial;  // the serial number; wins over the name
    bool any = false;    // take DetectCamera's fallback when nothing matches the name
};

// NAME, --serial and --any on the command's parser.
void AddCameraOptions(CLI::App& parser, CameraChoice& choice);

struct ChosenCamera {
    std::unique_ptr<InstantCameraWrapperBase> camera;
    Orvane::DeviceListEntry device;
};

// The camera for the choice; NoCameraFound (with the table of the cameras present) when
// there is none, when no camera has the serial number or, without --any, when DetectCamera
// gave a camera other than the one asked for.
ChosenCamera DetectRequiredCamera(const CameraChoice& choice);

}  // namespace OrvCam
