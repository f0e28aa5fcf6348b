// The hive folders of the settings store: below $ORV_REGISTRY_ROOT when set (for both hives),
// else ${XDG_CONFIG_HOME:-~/.config}/orvane/registry for the current user and
// /etc/orvane/registry for the local machine.
#include "platform/posix/settingshive.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "platform/environment.h"
#include "platform/posix/settingsfolders.h"
#include "platform/win32errors.h"

namespace Orvane::Platform::SettingsHive {

using SettingsStore::Root;

// Works out the hive folder of a root key from the environment and creates it on request.
// LocateHive fills in both the folder and the base that must already exist, and MakeHiveFolder
// takes that result and makes the levels in between. Locating touches no folder, so a caller that
// only reads can stop there and leave the disk unchanged.
std::uint32_t LocateHive(Root root, HiveLocation& location) {
    // Through the environment service, which serialises its reads with the process's writes.
    const std::optional<std::string> storeRoot = GetEnvironmentVariable("ORV_REGISTRY_ROOT");
    location.base = "/";
    if (storeRoot && !storeRoot->empty()) {
        location.folder = *storeRoot;
    } else if (root == Root::LocalMachine) {
        location.folder = "/etc/orvane/registry";
    } else {
        const std::optional<std::string> configHome = GetEnvironmentVariable("XDG_CONFIG_HOME");
        const std::optional<std::string> home = GetEnvironmentVariable("HOME");
        // A relative XDG_CONFIG_HOME is ignored, and HOME is tried as if it were unset.
        if (configHome && !configHome->empty() && configHome->front() == '/') {
            location.folder = *configHome;
        } else if (home && !home->empty()) {
            location.base = *home;
            location.folder = location.base + "/.config";
        } else {
            return kErrorEnvVarNotFound;
        }
        location.folder += "/orvane/registry";
    }
    location.folder += root == Root::CurrentUser ? "/HKEY_CURRENT_USER" : "/HKEY_LOCAL_MACHINE";
    return kErrorSuccess;
}

std::uint32_t MakeHiveFolder(const HiveLocation& location) {
    if (SettingsFolders::IsFolder(location.folder)) return kErrorSuccess;
    if (!SettingsFolders::IsFolder(location.base)) return kErrorPathNotFound;
    const std::string& path = location.folder;
    // Makes one level per slash, parents first: with base "/" the first prefix of
    // "/etc/orvane/registry/..." is "/etc". After the last slash find gives npos, so the prefix is
    // the whole path and the loop ends.
    for (std::size_t slash = path.find('/', location.base.size());; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // EEXIST is expected for levels already there, and also covers another process making the
        // same level meanwhile.
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return SettingsFolders::LastErrnoError();
        if (slash == std::string::npos) return kErrorSuccess;
    }
}

}  // namespace Orvane::Platform::SettingsHive
