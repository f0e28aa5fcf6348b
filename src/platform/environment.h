// Platform layer: the process environment and the few system facts the load-time
// environment set-up needs (canonical paths, the common data folder, the trace sink).
#pragma once

#include <optional>
#include <string>

namespace Orvane::Platform {

// The separators of search-path lists and of folders on this platform.
#if defined(_WIN32)
inline constexpr char kPathListSeparator = ';';
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kPathListSeparator = ':';
inline constexpr char kFolderSeparator = '/';
#endif

// The variable's value (UTF-8), nullopt when it is not set.
std::optional<std::string> GetEnvironmentVariable(const std::string& name);
// Sets the variable in this process's environment; false on failure.
bool SetEnvironmentVariable(const std::string& name, const std::string& value);

// The short path name of an existing path (Linux: its canonical form); nullopt when the path
// does not exist.
std::optional<std::string> GetCanonicalPath(const std::string& path);

// The folder for application data shared by all users: the shell's on Windows; on Linux
// /var/lib, or the folder that ORV_COMMON_APPDATA names (for tests), nullopt when that
// variable is set but empty.
std::optional<std::string> GetCommonApplicationDataFolder();

// The load-time trace, read anew for every line: on Windows the debugger output while Scroll
// Lock is on; on Linux standard error while ORV_BOOTSTRAP_TRACE is "1". Written piece by piece.
bool IsBootstrapTraceOn();
void WriteBootstrapTrace(const std::string& piece);

}  // namespace Orvane::Platform
