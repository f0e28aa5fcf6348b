// The camera families the emulation knows and the full feature set an emulated camera of each
// family starts from, as data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/nodemap.h"

namespace OrvSdk::Emulation {

enum class Family { GigE, Ieee1394 };

// The device class string of the family: "BaslerGigE", "Basler1394".
const char* DeviceClassOf(Family family);
std::optional<Family> FamilyOfDeviceClass(const std::string& deviceClass);
// "Emulated GigE Camera", "Emulated 1394 Camera".
const char* DefaultModelName(Family family);
// The first serial number handed to a device of the family that names none.
unsigned long FirstSerialNumber(Family family);

// Every feature of the family with its default value, limits, access and entries.
std::vector<NodeState> FamilyDefaults(Family family);

// The family's number of an enumeration entry; nullopt for an entry its table lacks.
std::optional<std::int64_t> FamilyEntryValue(Family family, const std::string& feature, const std::string& entry);
// One above the highest number of the feature's entries in the family's table.
std::int64_t FamilyEntryEnd(Family family, const std::string& feature);

}  // namespace OrvSdk::Emulation
