// Linux form of the process environment services.
#include "platform/environment.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace Orvane::Platform {

std::optional<std::string> GetEnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

bool SetEnvironmentVariable(const std::string& name, const std::string& value) {
    return setenv(name.c_str(), value.c_str(), 1) == 0;
}

std::optional<std::string> GetCanonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    return std::string(resolved);
}

std::optional<std::string> GetCommonApplicationDataFolder() {
    const char* overridden = std::getenv("ORV_COMMON_APPDATA");
    if (overridden == nullptr) return std::string("/var/lib");
    if (*overridden == '\0') return std::nullopt;
    return std::string(overridden);
}

bool IsBootstrapTraceOn() {
    const char* value = std::getenv("ORV_BOOTSTRAP_TRACE");
    return value != nullptr && value[0] == '1' && value[1] == '\0';
}

void WriteBootstrapTrace(const std::string& piece) {
    std::fwrite(piece.data(), 1, piece.size(), stderr);
    std::fflush(stderr);
}

}  // namespace Orvane::Platform
