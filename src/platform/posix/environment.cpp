// Linux form of the process environment services.
#include "platform/environment.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Orvane::Platform {

namespace {

// getenv is safe only while nobody calls setenv: every read and write of the library goes
// through the two functions below, which take turns on this lock and copy the value out.
std::mutex& EnvironmentMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::optional<std::string> GetEnvironmentVariable(const std::string& name) {
    const std::lock_guard<std::mutex> lock(EnvironmentMutex());
    const char* value = std::getenv(name.c_str());  // NOLINT(concurrency-mt-unsafe): serialised above
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

bool SetEnvironmentVariable(const std::string& name, const std::string& value) {
    const std::lock_guard<std::mutex> lock(EnvironmentMutex());
    return setenv(name.c_str(), value.c_str(), 1) == 0;  // NOLINT(concurrency-mt-unsafe): serialised above
}

std::optional<std::string> GetCanonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    return std::string(resolved);
}

std::optional<std::string> GetCommonApplicationDataFolder() {
    std::optional<std::string> overridden = GetEnvironmentVariable("ORV_COMMON_APPDATA");
    if (!overridden) return std::string("/var/lib");
    if (overridden->empty()) return std::nullopt;
    return overridden;
}

bool IsBootstrapTraceOn() { return GetEnvironmentVariable("ORV_BOOTSTRAP_TRACE") == "1"; }

void WriteBootstrapTrace(const std::string& piece) {
    std::fwrite(piece.data(), 1, piece.size(), stderr);
    std::fflush(stderr);
}

}  // namespace Orvane::Platform
