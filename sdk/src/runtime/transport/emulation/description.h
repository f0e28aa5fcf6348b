// The JSON description of an emulated runtime and its devices, read into plain data with every
// field checked, the features' dependencies included. Errors are RuntimeExceptions whose text
// names the file, the device (counted from 1, with its user-defined name) and the field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/nodemap.h"
#include "runtime/transport/emulation/defaultfeatures.h"
#include "runtime/transport/emulation/faults.h"
#include "runtime/transport/emulation/networkfaults.h"
#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk::Emulation {

struct DeviceDescription {
    Family family = Family::GigE;
    // DeviceClass, UserDefinedName, ModelName, FriendlyName, SerialNumber, FullName.
    DeviceProperties properties;
    // FriendlyName was made from the name ("<name> (<serial>)"), not described: it follows a
    // name written later.
    bool friendlyNameFromName = false;
    std::string serialNumber;
    // The family's defaults with the description's changes, removed features left out.
    std::vector<NodeState> features;
    // The features whose value the description gives.
    std::set<std::string> describedValues;
    // A family feature's name -> the name the description offers it by, for those it renames.
    std::map<std::string, std::string> offeredNames;
    FaultSettings faults;
    NetworkFaults networkFaults;  // for the device served on the wire
    std::uint64_t failEvery = 0;  // 0: no frame fails
    std::string failDescription;
    std::uint64_t removeAfterFrames = 0;  // 0: never removed
    // A removed device stays missing at later initialisations too, while the description is
    // unchanged; otherwise it is back, in its described state, at the next one.
    bool staysRemoved = false;
    // How errors found later name this device: "<source>: device <n> (\"<name>\")".
    std::string errorContext;
};

struct Description {
    std::optional<std::array<std::uint32_t, 4>> sdkVersion;
    FaultSettings faults;  // runtime operations
    std::vector<DeviceDescription> devices;
};

// Bounds that keep a mistaken or hostile file from exhausting the memory or the stack: its
// size, and how deep its JSON values nest (the document itself is the first level).
constexpr std::size_t kMaxDescriptionSize = std::size_t{64} * 1024 * 1024;
constexpr int kMaxDescriptionDepth = 64;

// `source` names the description in error texts (DescriptionSource).
Description ParseDescription(const std::string& text, const std::string& source);
// "Emulation description /tmp/x.json"
std::string DescriptionSource(const std::string& path);
// The bytes of a description file: a regular file of at most kMaxDescriptionSize bytes.
std::string ReadDescriptionText(const std::string& path);
// The built-in set: one GigE and one IEEE 1394 camera with the families' defaults.
std::shared_ptr<const Description> BuiltInDescription();

}  // namespace OrvSdk::Emulation
