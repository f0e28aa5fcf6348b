// Loads the wrapper library (whose load-time set-up has run by the time main starts) and
// prints the variables the set-up touches, one "NAME=value" or "NAME unset" line each, in UTF-8.
#include <cstdio>
#include <optional>
#include <string>

#include <orvpylonwrapper3x/orvexception.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace {

// The process environment as the set-up left it. On Windows the C run-time's copy was taken
// before the library loaded, so the system's own is read there.
std::optional<std::string> Variable(const char* name) {
#if defined(_WIN32)
    wchar_t wideName[64] = {};
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wideName, 64);
    std::wstring value(32767, L'\0');
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wideName, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) * 3, '\0');
    const int size = WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(length), text.data(),
                                         static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size));
    return text;
#else
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
#endif
}

}  // namespace

int main() {
    // Refers to the library so that the linker keeps it.
    Orvane::SetExceptionHookAction(nullptr);
    for (const char* name : {"PATH", "PYLON_ROOT", "PYLON_GENICAM_ROOT", "GENICAM_ROOT_V2_3", "GENICAM_CACHE_V2_3",
                             "GENICAM_LOCAL_ENVIRONMENT_IS_SETUP", "PYLON_LOCAL_ENVIRONMENT_IS_SETUP"}) {
        const std::optional<std::string> value = Variable(name);
        if (value)
            std::printf("%s=%s\n", name, value->c_str());
        else
            std::printf("%s unset\n", name);
    }
    return 0;
}
