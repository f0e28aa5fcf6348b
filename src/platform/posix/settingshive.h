// Where the settings store keeps the hive of a root key, and making that folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/settingsstore.h"

namespace Orvane::Platform::SettingsHive {

struct HiveLocation {
    std::string folder;
    // The folder that must be there already: the levels below it are made when missing. The
    // home folder is the user's to make; a store root or configuration folder named in the
    // environment is made with the hive.
    std::string base;
};

// Looked up in the environment at each call; kErrorEnvVarNotFound when no variable names a
// place for the current user's hive.
std::uint32_t LocateHive(SettingsStore::Root root, HiveLocation& location);

// Makes the hive folder with every missing level below its base; kErrorPathNotFound when the
// base is missing.
std::uint32_t MakeHiveFolder(const HiveLocation& location);

}  // namespace Orvane::Platform::SettingsHive
