// Windows form of the module services: the loader's module list, GetModuleFileNameW,
// LoadLibraryW and GetProcAddress. A module handle is the module's HMODULE.
#include "platform/modules.h"

#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include "platform/win32/widetext.h"
#include "platform/win32errors.h"

namespace Orvane::Platform {
namespace {

// NOLINTNEXTLINE(performance-no-int-to-ptr): a handle, never dereferenced here
HMODULE ToHmodule(ModuleHandle module) { return reinterpret_cast<HMODULE>(module); }
ModuleHandle FromHmodule(HMODULE module) { return reinterpret_cast<ModuleHandle>(module); }

}  // namespace

std::vector<ModuleHandle> EnumerateModules() {
    std::vector<HMODULE> modules(256);
    for (;;) {
        DWORD needed = 0;
        const auto size = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
        if (!EnumProcessModules(GetCurrentProcess(), modules.data(), size, &needed)) return {};
        if (needed <= size) {
            modules.resize(needed / sizeof(HMODULE));
            break;
        }
        modules.resize(needed / sizeof(HMODULE));
    }
    std::vector<ModuleHandle> handles;
    handles.reserve(modules.size());
    for (const HMODULE module : modules) handles.push_back(FromHmodule(module));
    return handles;
}

bool GetModulePath(ModuleHandle module, std::string& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(ToHmodule(module), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return false;
        if (length < buffer.size()) {
            path = Win32::NarrowToUtf8(buffer.data(), length);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

ModuleHandle LoadModule(const std::string& path, std::uint32_t flags) {
    if (flags != kLoadDefault) {
        ::SetLastError(kErrorInvalidParameter);
        return kNoModule;
    }
    // The system reads the name up to its first zero: a name holding one would load another file.
    if (path.empty() || path.find('\0') != std::string::npos) {
        ::SetLastError(kErrorInvalidName);
        return kNoModule;
    }
    return FromHmodule(LoadLibraryW(Win32::WidenUtf8(path).c_str()));
}

bool UnloadModule(ModuleHandle module) { return FreeLibrary(ToHmodule(module)) != 0; }

ModuleHandle ModuleFromAddress(const void* address) {
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module)) return kNoModule;
    return FromHmodule(module);
}

const void* FindOwnSymbol(ModuleHandle module, const char* name) {
    // GetProcAddress reads the module's own export table only.
    return reinterpret_cast<const void*>(GetProcAddress(ToHmodule(module), name));
}

}  // namespace Orvane::Platform
