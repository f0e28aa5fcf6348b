// Windows form of the string-table resources: the module's RT_STRING blocks, found by the
// system's resource lookup (whose neutral lookup is the search order the interface names).
#include "platform/stringresources.h"

#include <windows.h>

namespace Orvane::Platform {
namespace {

// NOLINTNEXTLINE(performance-no-int-to-ptr): a module handle, never dereferenced here
HMODULE ToHmodule(ModuleHandle module) { return reinterpret_cast<HMODULE>(module); }

// RT_STRING, without the A/W choice of the system's macro.
const wchar_t* const kStringResourceType = MAKEINTRESOURCEW(6);

// The resource calls read the module's image: a handle that the loader no longer lists is
// never given to them.
bool IsLoaded(ModuleHandle module) {
    wchar_t path[MAX_PATH];
    return module != kNoModule && GetModuleFileNameW(ToHmodule(module), path, MAX_PATH) != 0;
}

}  // namespace

std::optional<std::u16string_view> FindStringBlock(ModuleHandle module, std::uint32_t blockNumber,
                                                   std::uint16_t language) {
    if (blockNumber == 0 || blockNumber > 0xFFFF || !IsLoaded(module)) return std::nullopt;
    const HRSRC resource =
        FindResourceExW(ToHmodule(module), kStringResourceType, MAKEINTRESOURCEW(blockNumber), language);
    if (resource == nullptr) return std::nullopt;
    const HGLOBAL loaded = LoadResource(ToHmodule(module), resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr) return std::nullopt;
    const DWORD size = SizeofResource(ToHmodule(module), resource);
    return std::u16string_view(static_cast<const char16_t*>(data), size / sizeof(char16_t));
}

bool HasStringTable(ModuleHandle module) {
    bool found = false;
    if (!IsLoaded(module)) return false;
    EnumResourceNamesW(
        ToHmodule(module), kStringResourceType,
        [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR flag) -> BOOL {
            *reinterpret_cast<bool*>(flag) = true;  // NOLINT(performance-no-int-to-ptr): the callback's parameter
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&found));
    return found;
}

}  // namespace Orvane::Platform
