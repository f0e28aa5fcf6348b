/*
 * Turns the user's choice into one camera object together with its listing entry. The device list
 * is read once, before detection: it translates a serial number into a user-defined name and later
 * fills the table in the error text. Detection goes by name alone, so what it returns is compared
 * with the request afterwards. A wrong serial number always ends in NoCameraFound, a wrong name
 * only without the fallback flag.
 */
#include "cameraaccess.h"

#include <algorithm>
#include <cstdio>

#include <CLI/CLI.hpp>

#include "devicetable.h"
#include "errors.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"

namespace OrvCam {
namespace {

// An empty prefix matches any text, so an empty NAME accepts whichever camera detection returns.
bool BeginsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Describe(const Orvane::DeviceListEntry& device) {
    return Quoted(device.userDefinedName) + " (" + device.deviceClass + ", serial " + device.serialNumber + ")";
}

// The reason followed by the table of the cameras that are there.
[[noreturn]] void ThrowNotFound(const std::string& reason, const std::vector<Orvane::DeviceListEntry>& devices) {
    std::string text = reason;
    if (!devices.empty()) {
        text += "; cameras present:\n" + DeviceTable(devices);
        text.pop_back();  // the table's last newline: the message gets its own
    }
    throw NoCameraFound(text);
}

// The result points into the given vector, so it is valid only while that vector lives unchanged.
// Null when no entry has the serial number.
const Orvane::DeviceListEntry* FindSerial(const std::vector<Orvane::DeviceListEntry>& devices,
                                          const std::string& serial) {
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&serial](const auto& device) { return device.serialNumber == serial; });
    return found == devices.end() ? nullptr : &*found;
}

}  // namespace

void AddCameraOptions(CLI::App& parser, CameraChoice& choice) {
    parser.add_option("NAME", choice.name,
                      "Beginning of the camera's user-defined name (exact letter case); empty: the first camera");
    parser.add_option("--serial", choice.serial, "The camera with this serial number (instead of NAME)");
    parser.add_flag("--any", choice.any, "Take the first camera when none has the NAME (the library's fallback)");
}

ChosenCamera DetectRequiredCamera(const CameraChoice& choice) {
    const std::vector<Orvane::DeviceListEntry> devices = Orvane::ListDevices();
    // By serial number: the device's own name leads DetectCamera to it (checked below).
    const Orvane::DeviceListEntry* wanted = nullptr;
    if (!choice.serial.empty()) {
        wanted = FindSerial(devices, choice.serial);
        if (!wanted) ThrowNotFound("no camera with the serial number " + Quoted(choice.serial), devices);
    }
    const std::string name = wanted ? wanted->userDefinedName : choice.name;

    ChosenCamera chosen{DetectCamera(name), {}};
    if (!chosen.camera) ThrowNotFound("no camera found", devices);
    chosen.device = Orvane::GetCameraDevice(*chosen.camera);

    if (wanted) {
        // The --any flag is not consulted here: a serial number names one device, and no other
        // will do.
        if (chosen.device.serialNumber != wanted->serialNumber) {
            ThrowNotFound("the camera with the serial number " + Quoted(choice.serial) +
                              " cannot be detected: its name leads the library's detection to " +
                              Describe(chosen.device),
                          devices);
        }
    } else if (!BeginsWith(chosen.device.userDefinedName, name)) {
        if (!choice.any) {
            ThrowNotFound("no camera whose user-defined name begins with " + Quoted(name) +
                              " (--any takes the library's first camera instead)",
                          devices);
        }
        // On stderr, so that the JSON a command prints to stdout stays parseable.
        std::fprintf(stderr, "orvcam: no camera named %s, taking %s\n", Quoted(name).c_str(),
                     Describe(chosen.device).c_str());
    }
    return chosen;
}

}  // namespace OrvCam
