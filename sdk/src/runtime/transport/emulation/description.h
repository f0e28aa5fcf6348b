// The JSON description of an emulated runtime and its devices, read into plain data with every
// field checked. Errors are RuntimeExceptions whose text names the file, the device (counted
// from 1, with its user-defined name) and the field.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/nodemap.h"
#include "runtime/transport/emulation/defaultfeatures.h"
#include "runtime/transport/emulation/faults.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk::Emulation {

struct DeviceDescription {
    Family family = Family::GigE;
    // DeviceClass, UserDefinedName, ModelName, FriendlyName, SerialNumber, FullName.
    DeviceProperties properties;
    std::string serialNumber;
    // The family's defaults with the description's changes, removed features left out.
    std::vector<NodeState> features;
    // The features whose value the description gives.
    std::set<std::string> describedValues;
    FaultSettings faults;
    std::uint64_t failEvery = 0;  // 0: no frame fails
    std::string failDescription;
    std::uint64_t removeAfterFrames = 0;  // 0: never removed
    // How errors found later name this device: "<source>: device <n> (\"<name>\")".
    std::string errorContext;
};

struct Description {
    std::optional<std::array<std::uint32_t, 4>> sdkVersion;
    FaultSettings faults;  // runtime operations
    std::vector<DeviceDescription> devices;
};

// `source` names the description in error texts ("Emulation description /tmp/x.json").
Description ParseDescription(const std::string& text, const std::string& source);
Description ReadDescriptionFile(const std::string& path);
// The built-in set: one GigE and one IEEE 1394 camera with the families' defaults.
Description BuiltInDescription();

}  // namespace OrvSdk::Emulation
