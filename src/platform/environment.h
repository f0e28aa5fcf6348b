// Platform layer: the process environment and the few system facts the load-time
// environment set-up needs (canonical paths, the common data folder, the trace sink).
#pragma once

#include <optional>
#include <string>

namespace Orvane::Platform {

// The separators of search-path lists and of folders on this platform.
inline constexpr char kPathListSeparator = ':';
inline constexpr char kFolderSeparator = '/';

// The variable's value (UTF-8), nullopt when it is not set.
std::optional<std::string> GetEnvironmentVariable(const std::string& name);
// Sets the variable in this process's environment; false on failure.
bool SetEnvironmentVariable(const std::string& name, const std::string& value);

// The canonical form of an existing path, our counterpart of a short path name; nullopt when
// the path does not exist.
std::optional<std::string> GetCanonicalPath(const std::string& path);

// The folder for application data shared by all users: /var/lib, or the folder that
// ORV_COMMON_APPDATA names (for tests). nullopt when that variable is set but empty.
std::optional<std::string> GetCommonApplicationDataFolder();

// The load-time trace: on while ORV_BOOTSTRAP_TRACE is "1" (read anew for every line), written
// to standard error piece by piece.
bool IsBootstrapTraceOn();
void WriteBootstrapTrace(const std::string& piece);

}  // namespace Orvane::Platform
