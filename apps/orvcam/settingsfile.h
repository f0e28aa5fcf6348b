// The settings file of `orvcam save` and `orvcam load`: the readable-and-writable features of a
// camera in a small JSON document, values in the forms FEATURE=VALUE takes:
//
//   {
//     "format": "orvcam-settings",
//     "version": 1,
//     "camera": { "deviceClass": "BaslerGigE", "modelName": "...", "serialNumber": "21000001" },
//     "features": { "Width": 640, "ExposureTimeAbs": 10000.0, "AcquisitionFrameRateEnable": false,
//                   "PixelFormat": "Mono8", ... }
//   }
//
// Integers and floats are JSON numbers (an integer feature takes no fraction), booleans JSON
// booleans, enumerations their vocabulary names (the camera's entry names for the camera's own
// features), strings JSON strings. A reader accepts feature names in any letter case and keeps
// names it does not know, so that a file of a newer tool or another camera still loads the
// rest. The user-defined name (DeviceUserID) is the camera's identity, no setting: it is not
// saved.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "camerarows.h"
#include "featuretable.h"
#include "orvpylonwrapper3x/orvdevicelist.h"

class InstantCameraWrapperBase;

namespace OrvCam {

inline constexpr const char* kSettingsFormat = "orvcam-settings";
inline constexpr int kSettingsVersion = 1;

struct SettingsCamera {
    std::string deviceClass;
    std::string modelName;
    std::string serialNumber;
};

// An entry that names no table row: the camera's features decide (ApplySettingsFile).
struct CameraEntry {
    std::string name;
    nlohmann::json value;
};

struct SettingsFile {
    SettingsCamera camera;
    std::vector<Setting> settings;     // the features the table can write, and the camera's; a load orders them itself
    std::vector<std::string> unknown;  // entries that name a constant of the table
    std::vector<CameraEntry> cameraEntries;  // as read; a load finds them among the camera's features
};

// A feature that could not be saved, loaded or verified, and why.
struct FeatureProblem {
    std::string feature;
    std::string reason;
};

// "Width, Foo": the features of the problems, for a summary line.
std::string ProblemNames(const std::vector<FeatureProblem>& problems);

// UsageError naming the file, and the entry where one is at fault, for a file that the JSON
// reader refuses (jsonfile.h: no regular file, too large, too deep, not JSON) or that is no
// settings document of this version (another format or version, a value of the wrong JSON
// type or one that FEATURE=VALUE would refuse, a feature twice).
SettingsFile ReadSettingsFile(const std::filesystem::path& path);

// Under a temporary name, then renamed: a failure never leaves a half file under the final
// name. CommandFailed with the system's reason. Without `replace` an existing file stays as
// it is, also one made while this one was written.
void WriteSettingsFile(const std::filesystem::path& path, const SettingsFile& file, bool replace);

// The value as the file holds it.
nlohmann::json JsonValue(const Setting& setting);
// The JSON type checked, then the value through the parser of FEATURE=VALUE, so that a file
// passes the same checks as the command line. UsageError without the file's name.
Setting SettingFromJson(const Feature& feature, const nlohmann::json& value);

struct CapturedSettings {
    SettingsFile file;
    std::vector<FeatureProblem> unreadable;  // readable and writable, yet the value could not be read
};

// Every feature of the camera's rows that it can read and write now, with its current value;
// the settings point into the rows.
CapturedSettings CaptureSettings(InstantCameraWrapperBase& camera, const CameraRows& rows,
                                 const Orvane::DeviceListEntry& device);

// The warning for a file saved from another model or camera; empty when it came from this one.
std::string CameraMismatch(const SettingsFile& file, const Orvane::DeviceListEntry& device);

}  // namespace OrvCam
