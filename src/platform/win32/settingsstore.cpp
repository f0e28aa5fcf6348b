// Windows form of the settings store: the registry itself. A key handle is the HKEY.
#include "platform/settingsstore.h"

#include <windows.h>

#include <vector>

#include "platform/win32/widetext.h"
#include "platform/win32errors.h"

namespace Orvane::Platform::SettingsStore {
namespace {

HKEY ToHkey(KeyHandle key) { return reinterpret_cast<HKEY>(key); }
KeyHandle FromHkey(HKEY key) { return reinterpret_cast<KeyHandle>(key); }

bool IsPredefined(KeyHandle key) { return ToHkey(key) == HKEY_CURRENT_USER || ToHkey(key) == HKEY_LOCAL_MACHINE; }

// The system reads a name up to its first zero: a name holding one would reach another key or
// value. Such a key name is refused, as is writing such a value; no such value exists to be read
// or deleted (the registry's own rules apply otherwise).
bool HoldsZero(const std::string& name) { return name.find('\0') != std::string::npos; }

// The longest key and value names the registry allows, with the terminator.
constexpr DWORD kMaxKeyName = 256;
constexpr DWORD kMaxValueName = 16384;

}  // namespace

KeyHandle PredefinedKey(Root root) noexcept {
    return FromHkey(root == Root::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
}

// The system's hives are always there.
std::uint32_t CreateHive(Root) { return kErrorSuccess; }

std::uint32_t OpenKey(KeyHandle parent, const std::string& name, std::uint32_t rights, KeyHandle& key) {
    if (HoldsZero(name)) return kErrorInvalidName;
    HKEY opened = nullptr;
    const LSTATUS status = RegOpenKeyExW(ToHkey(parent), Win32::WidenUtf8(name).c_str(), 0, rights, &opened);
    if (status == ERROR_SUCCESS) key = FromHkey(opened);
    return static_cast<std::uint32_t>(status);
}

std::uint32_t CreateKey(KeyHandle parent, const std::string& name, std::uint32_t rights, KeyHandle& key,
                        bool& existed) {
    if (HoldsZero(name)) return kErrorInvalidName;
    HKEY created = nullptr;
    DWORD disposition = 0;
    const LSTATUS status = RegCreateKeyExW(ToHkey(parent), Win32::WidenUtf8(name).c_str(), 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, rights, nullptr, &created, &disposition);
    if (status != ERROR_SUCCESS) return static_cast<std::uint32_t>(status);
    key = FromHkey(created);
    existed = disposition == REG_OPENED_EXISTING_KEY;
    return kErrorSuccess;
}

std::uint32_t DeleteKeyTree(KeyHandle parent, const std::string& name) {
    if (HoldsZero(name)) return kErrorInvalidName;
    const std::wstring wideName = Win32::WidenUtf8(name);
    return static_cast<std::uint32_t>(RegDeleteTreeW(ToHkey(parent), name.empty() ? nullptr : wideName.c_str()));
}

std::uint32_t CloseKey(KeyHandle key) {
    if (IsPredefined(key)) return kErrorSuccess;
    return static_cast<std::uint32_t>(RegCloseKey(ToHkey(key)));
}

std::uint32_t QueryValue(KeyHandle key, const std::string& name, std::uint32_t& type, void* data, std::uint32_t& size) {
    if (HoldsZero(name)) return kErrorFileNotFound;
    const std::wstring wideName = Win32::WidenUtf8(name);
    DWORD valueType = 0;
    DWORD valueSize = 0;
    LSTATUS status = RegQueryValueExW(ToHkey(key), wideName.c_str(), nullptr, &valueType, nullptr, &valueSize);
    if (status != ERROR_SUCCESS) return static_cast<std::uint32_t>(status);
    type = valueType;
    if (data == nullptr) {
        size = valueSize;
        return kErrorSuccess;
    }
    // Read into a buffer of our own, so that a value too large leaves the caller's untouched.
    std::vector<BYTE> bytes(valueSize);
    for (;;) {
        valueSize = static_cast<DWORD>(bytes.size());
        status = RegQueryValueExW(ToHkey(key), wideName.c_str(), nullptr, &valueType, bytes.data(), &valueSize);
        if (status != ERROR_MORE_DATA) break;
        bytes.resize(valueSize);
    }
    if (status != ERROR_SUCCESS) return static_cast<std::uint32_t>(status);
    type = valueType;
    const std::uint32_t room = size;
    size = valueSize;
    if (valueSize > room) return kErrorMoreData;
    if (valueSize > 0) CopyMemory(data, bytes.data(), valueSize);
    return kErrorSuccess;
}

std::uint32_t SetValue(KeyHandle key, const std::string& name, std::uint32_t type, const void* data,
                       std::uint32_t size) {
    if (HoldsZero(name)) return kErrorInvalidParameter;
    return static_cast<std::uint32_t>(
        RegSetValueExW(ToHkey(key), Win32::WidenUtf8(name).c_str(), 0, type, static_cast<const BYTE*>(data), size));
}

std::uint32_t DeleteValue(KeyHandle key, const std::string& name) {
    if (HoldsZero(name)) return kErrorFileNotFound;
    return static_cast<std::uint32_t>(RegDeleteValueW(ToHkey(key), Win32::WidenUtf8(name).c_str()));
}

std::uint32_t EnumerateSubKey(KeyHandle key, std::uint32_t index, std::string& name) {
    wchar_t buffer[kMaxKeyName] = {};
    DWORD length = kMaxKeyName;
    const LSTATUS status = RegEnumKeyExW(ToHkey(key), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_SUCCESS) name = Win32::NarrowToUtf8(buffer, length);
    return static_cast<std::uint32_t>(status);
}

std::uint32_t EnumerateValue(KeyHandle key, std::uint32_t index, std::string& name, std::uint32_t& type) {
    std::vector<wchar_t> buffer(kMaxValueName);
    DWORD length = kMaxValueName;
    DWORD valueType = 0;
    const LSTATUS status =
        RegEnumValueW(ToHkey(key), index, buffer.data(), &length, nullptr, &valueType, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return static_cast<std::uint32_t>(status);
    name = Win32::NarrowToUtf8(buffer.data(), length);
    type = valueType;
    return kErrorSuccess;
}

}  // namespace Orvane::Platform::SettingsStore
