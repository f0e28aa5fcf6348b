#include "cameraaccess.h"

#include <CLI/CLI.hpp>

#include "devicetable.h"
#include "discoveryhint.h"
#include "errors.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"

namespace OrvCam {
namespace {

// An empty prefix matches any text, so an empty NAME accepts whichever camera detection returns.
bool BeginsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A text of the user's or of a device in a message; PrintMessage escapes it.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Describe(const Orvane::DeviceListEntry& device) {
    return Quoted(device.userDefinedName) + " (" + device.deviceClass + ", serial " + device.serialNumber + ")";
}

// The reason followed by the table of the cameras that are there.
[[noreturn]] void ThrowNotFound(const std::string& reason, const std::vector<Orvane::DeviceListEntry>& devices) {
    if (devices.empty()) throw NoCameraFound(reason, NoCameraHint());
    throw NoCameraFound(reason + "; cameras present:", {}, DeviceTable(devices));
}

}  // namespace

void AddCameraOptions(CLI::App& parser, CameraChoice& choice) {
    parser.add_option("NAME", choice.name,
                      "Beginning of the camera's user-defined name (exact letter case); empty: the first camera");
    parser.add_option("--serial", choice.serial, "The camera with this serial number (instead of NAME)");
    parser.add_flag("--any", choice.any, "Take the first camera when none has the NAME (the library's fallback)");
}

ChosenCamera DetectRequiredCamera(const CameraChoice& choice) {
    if (!choice.serial.empty()) {
        ChosenCamera chosen{Orvane::DetectCameraBySerialNumber(choice.serial), {}};
        if (!chosen.camera)
            ThrowNotFound("no camera with the serial number " + Quoted(choice.serial), Orvane::ListDevices());
        chosen.device = Orvane::GetCameraDevice(*chosen.camera);
        return chosen;
    }

    ChosenCamera chosen{DetectCamera(choice.name), {}};
    if (!chosen.camera) ThrowNotFound("no camera found", Orvane::ListDevices());
    chosen.device = Orvane::GetCameraDevice(*chosen.camera);
    if (!BeginsWith(chosen.device.userDefinedName, choice.name)) {
        if (!choice.any) {
            ThrowNotFound("no camera whose user-defined name begins with " + Quoted(choice.name) +
                              " (--any takes the library's first camera instead)",
                          Orvane::ListDevices());
        }
        PrintMessage("no camera named " + Quoted(choice.name) + ", taking " + Describe(chosen.device));
    }
    return chosen;
}

}  // namespace OrvCam
