// The GenICam and pylon environment steps. Limits are counted in 16-bit characters, as the
// system the variables were first defined on counts them.
#include "com/orvpylonwrapper3x/bootstrap.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/unicode.h"

namespace Orvane::Bootstrap {
namespace {

constexpr std::size_t kEnvironmentLimit = 32767;  // characters, terminator included
constexpr std::size_t kPathLimit = 260;           // characters, terminator included

constexpr const char* kGenICamMarker = "GENICAM_LOCAL_ENVIRONMENT_IS_SETUP";
constexpr const char* kPylonMarker = "PYLON_LOCAL_ENVIRONMENT_IS_SETUP";
constexpr const char* kGenICamRootVariable = "PYLON_GENICAM_ROOT";
constexpr const char* kPylonRootVariable = "PYLON_ROOT";
constexpr const char* kGenICamRoot = "GENICAM_ROOT_V2_3";
constexpr const char* kGenICamCache = "GENICAM_CACHE_V2_3";

std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        if (Unicode::DecodeUtf8(text, i, codePoint)) {
            length += codePoint >= 0x10000 ? 2 : 1;
        } else {
            ++length;
            ++i;
        }
    }
    return length;
}

// A folder below a root, each name after the platform's folder separator (\bin\x64 on Windows).
std::string Below(std::initializer_list<std::string_view> names) {
    std::string path;
    for (const std::string_view name : names) {
        path += Platform::kFolderSeparator;
        path += name;
    }
    return path;
}

bool IsAscii(std::string_view text) {
    for (const char ch : text)
        if (static_cast<unsigned char>(ch) > 0x7F) return false;
    return true;
}

// The state of the trace switch is read anew for every line.
void Trace(std::initializer_list<std::string_view> pieces) {
    if (!Platform::IsBootstrapTraceOn()) return;
    for (const std::string_view piece : pieces) Platform::WriteBootstrapTrace(std::string(piece));
}

// A variable's value as far as it fits the environment buffer; nullopt otherwise.
std::optional<std::string> ReadVariable(const char* name) {
    std::optional<std::string> value = Platform::GetEnvironmentVariable(name);
    if (value && Utf16Length(*value) + 1 > kEnvironmentLimit) return std::nullopt;
    return value;
}

bool HasValue(const char* name) {
    const std::optional<std::string> value = ReadVariable(name);
    return value && !value->empty();
}

// The value itself when it is ASCII, else its canonical form if that fits the buffer.
std::optional<std::string> UsableForm(const std::string& value, std::size_t limit) {
    if (IsAscii(value)) return value;
    std::optional<std::string> canonical = Platform::GetCanonicalPath(value);
    if (!canonical || Utf16Length(*canonical) + 1 > limit) return std::nullopt;
    return canonical;
}

void SetMarker(const char* marker, bool complete) {
    const char* value = complete ? "YES" : "MAYBE";
    Platform::SetEnvironmentVariable(marker, value);
    Trace({"set ", marker, "=", value, "\n"});
}

void RunGenICamStep() {
    if (HasValue(kGenICamMarker)) return;
    const std::optional<std::string> root = ReadVariable(kGenICamRootVariable);
    if (!root || root->empty()) {
        Trace({"Environment variable ", kGenICamRootVariable, "is not set. Skipping GenICam bootstrapping.\n"});
        return;
    }
    const std::optional<std::string> usableRoot = UsableForm(*root, kEnvironmentLimit);
    if (!usableRoot) {
        Trace({"Unable to get short path of ", kGenICamRootVariable, ". Skipping GenICam bootstrapping.\n"});
        return;
    }
    SetMarker(kGenICamMarker, SetupGenICamEnvironment(*usableRoot));
}

void RunPylonStep() {
    if (HasValue(kPylonMarker)) return;
    const std::optional<std::string> root = ReadVariable(kPylonRootVariable);
    if (!root || root->empty()) {
        Trace({"Environment variable ", kPylonRootVariable, "is not set. Skipping pylon bootstrapping.\n"});
        return;
    }
    if (!IsAscii(*root)) {
        const std::optional<std::string> usableRoot = UsableForm(*root, kPathLimit);
        if (!usableRoot) {
            Trace({"Unable to get short path of PYLON_ROOT", ". Skipping pylon bootstrapping.\n"});
            return;
        }
        Trace({"Set ", kPylonRootVariable, "to ", *usableRoot, "\n"});
        Platform::SetEnvironmentVariable(kPylonRootVariable, *usableRoot);
    }
    // The search path takes the root as it was read, not its canonical form.
    SetMarker(kPylonMarker, PrependToPath(*root, Below({"bin", "x64"})));
}

}  // namespace

bool PrependToPath(const std::string& root, const std::string& suffix) {
    const std::string folder = root + suffix;
    const std::size_t folderLength = Utf16Length(folder);
    if (folderLength + 1 + 1 > kEnvironmentLimit) return false;
    const std::size_t space = kEnvironmentLimit - folderLength - 1;

    const std::optional<std::string> previous = Platform::GetEnvironmentVariable("PATH");
    std::string path;
    if (!previous || previous->empty()) {
        path = folder;
    } else {
        if (Utf16Length(*previous) + 1 > space) return false;
        path = folder + Platform::kPathListSeparator + *previous;
    }
    const bool set = Platform::SetEnvironmentVariable("PATH", path);
    Trace({"set PATH=", path, "\n"});
    return set;
}

bool SetupGenICamEnvironment(const std::string& root) {
    const bool rootSet = Platform::SetEnvironmentVariable(kGenICamRoot, root);
    Trace({"set ", kGenICamRoot, "=", root, "\n"});
    const bool pathSet = PrependToPath(root, Below({"bin", "Win64_x64"}));

    const std::optional<std::string> dataFolder = Platform::GetCommonApplicationDataFolder();
    if (!dataFolder) return false;
    const std::optional<std::string> cache = UsableForm(*dataFolder + Below({"genicam", "xml", "cache"}), kPathLimit);
    if (!cache) {
        Trace({"Unable to get short path of ", kGenICamCache, ". Skipping initialization of environment variable.\n"});
        return false;
    }
    const bool cacheSet = Platform::SetEnvironmentVariable(kGenICamCache, *cache);
    Trace({"set ", kGenICamCache, "=", *cache, "\n"});
    return rootSet && pathSet && cacheSet;
}

GenICamBootstrap::GenICamBootstrap() noexcept {
    try {
        RunGenICamStep();
    } catch (...) {
        // Only an allocation can fail here; the load goes on without the step.
    }
}

PylonBootstrap::PylonBootstrap() noexcept {
    try {
        RunPylonStep();
    } catch (...) {
        // Only an allocation can fail here; the load goes on without the step.
    }
}

}  // namespace Orvane::Bootstrap
