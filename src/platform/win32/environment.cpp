// Windows form of the process environment services: the wide environment functions, short
// path names, the shell's common data folder and the debugger trace under Scroll Lock.
#include "platform/environment.h"

#include <windows.h>
// after windows.h, which it needs
#include <shlobj.h>

#include <vector>

#include "platform/win32/widetext.h"

// The header's names, not the system's A/W macros.
#undef GetEnvironmentVariable
#undef SetEnvironmentVariable

namespace Orvane::Platform {
namespace {

// The limit of an environment value and of a path the system's calls work with, in UTF-16
// units including the terminator.
constexpr DWORD kEnvironmentValueSize = 32767;

}  // namespace

std::optional<std::string> GetEnvironmentVariable(const std::string& name) {
    const std::wstring wideName = Win32::WidenUtf8(name);
    std::vector<wchar_t> buffer(kEnvironmentValueSize);
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), kEnvironmentValueSize);
    if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (length >= kEnvironmentValueSize) return std::nullopt;
    return Win32::NarrowToUtf8(buffer.data(), length);
}

bool SetEnvironmentVariable(const std::string& name, const std::string& value) {
    return SetEnvironmentVariableW(Win32::WidenUtf8(name).c_str(), Win32::WidenUtf8(value).c_str()) != 0;
}

std::optional<std::string> GetCanonicalPath(const std::string& path) {
    const std::wstring widePath = Win32::WidenUtf8(path);
    std::vector<wchar_t> buffer(kEnvironmentValueSize);
    const DWORD length = GetShortPathNameW(widePath.c_str(), buffer.data(), kEnvironmentValueSize);
    if (length == 0 || length >= kEnvironmentValueSize) return std::nullopt;
    return Win32::NarrowToUtf8(buffer.data(), length);
}

std::optional<std::string> GetCommonApplicationDataFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return std::nullopt;
    return Win32::NarrowToUtf8(std::wstring(folder));
}

bool IsBootstrapTraceOn() { return GetKeyState(VK_SCROLL) != 0; }

void WriteBootstrapTrace(const std::string& piece) { OutputDebugStringW(Win32::WidenUtf8(piece).c_str()); }

}  // namespace Orvane::Platform
