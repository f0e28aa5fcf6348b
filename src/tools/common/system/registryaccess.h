// Thin registry operations: every unexpected failure of the settings store becomes the module
// exception of its system error code, with the operation's location as source. "Not found"
// is never an error: opening gives no key, deleting does nothing, reading gives the default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/settingsstore.h"

namespace Orvane::Registry {

// A key handle of the settings store; null stands for no key.
using HKey = Platform::SettingsStore::KeyHandle;

enum class RootKey { CurrentUser, LocalMachine };
HKey PredefinedKey(RootKey root) noexcept;
// Makes the hive of a root key if it is missing: true when it is there. The current user's
// hive of a process without a usable home folder cannot be (see the settings store); the
// reason is left to the writes that fail for it.
bool CreateHive(RootKey root) noexcept;

enum class AccessFlags : std::uint32_t {
    None = 0,
    ReadOnly = 1,
    WOW64_32 = 2,  // the 32-bit registry view
    WOW64_64 = 4,  // the 64-bit registry view
};

constexpr AccessFlags operator|(AccessFlags left, AccessFlags right) noexcept {
    return static_cast<AccessFlags>(static_cast<std::uint32_t>(left) | static_cast<std::uint32_t>(right));
}
constexpr AccessFlags operator&(AccessFlags left, AccessFlags right) noexcept {
    return static_cast<AccessFlags>(static_cast<std::uint32_t>(left) & static_cast<std::uint32_t>(right));
}
constexpr AccessFlags operator~(AccessFlags flags) noexcept {
    return static_cast<AccessFlags>(~static_cast<std::uint32_t>(flags));
}

// The key rights: 0x20019 for ReadOnly, else 0x2001F; plus 0x200 for WOW64_32, 0x100 for
// WOW64_64. Both view flags at once raise the condition assertion. On this platform the two
// views are one store.
std::uint32_t FromAccessFlags(AccessFlags accessFlags);

// Null parent gives null; a missing key gives null.
HKey OpenKey(HKey parent, const std::wstring& name, AccessFlags accessFlags);
// Null parent gives null. Opens an existing key, else creates it; always with write rights.
HKey CreateKey(HKey parent, const std::wstring& name, AccessFlags accessFlags);
// Deletes the key with its values and subkeys; null parent or a missing key does nothing.
// An empty name removes the values and subkeys of parent itself.
void DeleteSubKey(HKey parent, const std::wstring& name);
// Null does nothing.
void CloseKey(HKey key);

// A 32-bit number value; null key or a missing value gives the default. A value of another
// type raises 0x8007000D, a larger number value 0x800700EA.
std::int32_t GetProfileIntW(HKey key, const std::wstring& valueName, std::int32_t defaultValue);
// Writes a 32-bit number value; null key raises 0x80070006.
void SetProfileIntW(HKey key, const std::wstring& valueName, std::int32_t value);
// Removes a value; null key or a missing value does nothing.
void DeleteValue(HKey key, const std::wstring& valueName);

// The integer key of a section of an INI file (see inifile.h). The file name must not be
// empty nor longer than 260 UTF-16 units; either raises the condition assertion.
std::int32_t GetINIInt(const std::wstring& cstrApplication, const std::wstring& section, const std::wstring& key,
                       std::int32_t defaultValue);

// Shared ownership of one key handle; the last owner closes it. An empty owner holds no key.
class CSharedHKey {
public:
    // A failure to close cannot reach the code that released the last owner: it is dropped,
    // which passes it to the exception hook.
    struct CHKeyDeleter {
        void operator()(HKey key) const noexcept;
    };

    CSharedHKey() noexcept = default;
    // Takes ownership; null gives an empty owner. If the owner cannot be made, the key is
    // closed and the failure passed on.
    explicit CSharedHKey(HKey key);

    HKey Get() const noexcept { return m_key.get(); }
    explicit operator bool() const noexcept { return m_key != nullptr; }
    void Reset() noexcept { m_key.reset(); }

private:
    std::shared_ptr<Platform::SettingsKeyObject> m_key;
};

}  // namespace Orvane::Registry
