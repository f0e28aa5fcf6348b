// Windows form of the string-table resources: the module's RT_STRING blocks, found by the
// system's resource lookup. The languages are chosen here, from the languages the module has the
// block in: the system's own neutral lookup differs between versions (Wine's takes the thread's
// locale, not its UI language) and an exact request may fall back to a neutral block.
#include "platform/stringresources.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/locale.h"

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

// The languages of the block, in the order of the module's resource directory.
std::vector<std::uint16_t> BlockLanguages(HMODULE module, std::uint32_t blockNumber) {
    std::vector<std::uint16_t> languages;
    EnumResourceLanguagesW(
        module, kStringResourceType, MAKEINTRESOURCEW(blockNumber),
        [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR list) -> BOOL {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): the callback's parameter
            reinterpret_cast<std::vector<std::uint16_t>*>(list)->push_back(language);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

std::optional<std::u16string_view> LoadBlock(HMODULE module, std::uint32_t blockNumber, std::uint16_t language) {
    const HRSRC resource = FindResourceExW(module, kStringResourceType, MAKEINTRESOURCEW(blockNumber), language);
    if (resource == nullptr) return std::nullopt;
    const HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr) return std::nullopt;
    const DWORD size = SizeofResource(module, resource);
    return std::u16string_view(static_cast<const char16_t*>(data), size / sizeof(char16_t));
}

}  // namespace

std::optional<std::u16string_view> FindStringBlock(ModuleHandle module, std::uint32_t blockNumber,
                                                   std::uint16_t language) {
    if (blockNumber == 0 || blockNumber > 0xFFFF || !IsLoaded(module)) return std::nullopt;
    const HMODULE handle = ToHmodule(module);
    const std::vector<std::uint16_t> languages = BlockLanguages(handle, blockNumber);
    const auto has = [&](std::uint16_t wanted) {
        return std::find(languages.begin(), languages.end(), wanted) != languages.end();
    };
    if (language != kNeutralLanguage) {
        if (!has(language)) return std::nullopt;
        return LoadBlock(handle, blockNumber, language);
    }
    for (const std::uint16_t candidate :
         {kNeutralLanguage, GetThreadUILanguage(), GetUserUILanguage(), kLanguageEnglishUs})
        if (has(candidate)) return LoadBlock(handle, blockNumber, candidate);
    if (languages.empty()) return std::nullopt;
    return LoadBlock(handle, blockNumber, languages.front());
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
