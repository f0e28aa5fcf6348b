// Platform layer: the settings store, a small registry-like API of keys and typed values.
// Implementation here must contain only operating-system-specific code behind this seam.
//
// Every operation returns a Win32 error number (kErrorSuccess on success) and never throws.
// Names are UTF-8; "\\" separates the levels of a key name, and an empty name stands for
// the key itself. Value data are bytes as the system keeps them: texts (kRegSz,
// kRegExpandSz, kRegMultiSz) are UTF-16LE with their terminating zero.
#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Platform {

// Never defined: a key handle points at nothing. Declared out here so that argument-dependent
// lookup of a handle does not pull the store's functions into the callers' overload sets.
struct SettingsKeyObject;

namespace SettingsStore {

// An open key. The handle is a number the store hands out, never a pointer to anything: a
// closed or unknown handle is reported as kErrorInvalidHandle. Null stands for no key.
using KeyHandle = SettingsKeyObject*;

enum class Root { CurrentUser, LocalMachine };

// The always-open root keys; closing one does nothing. Where the store keeps them is looked up
// at each operation, so a change of the environment takes effect at once.
KeyHandle PredefinedKey(Root root) noexcept;

// Makes the folder of a root key's hive if it is missing; kErrorSuccess when the hive is there.
// Unlike the system's, the current user's hive may have no place: it needs ORV_REGISTRY_ROOT,
// an absolute XDG_CONFIG_HOME, or a home folder named by HOME that exists (it is never made).
// Without any of them this is kErrorEnvVarNotFound; a missing home folder, or a level of the
// path that cannot be made, gives the error of the path. Creating a key below a root makes
// its hive in the same way and fails in the same way.
std::uint32_t CreateHive(Root root);

// Access rights of a handle (the system's key rights). Reading values needs kKeyQueryValue,
// listing subkeys kKeyEnumerateSubKeys, changing values kKeySetValue, creating keys
// kKeyCreateSubKey on the parent, deleting a key tree both write rights on the parent.
inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeySetValue = 0x0002;
inline constexpr std::uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr std::uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t kKeyNotify = 0x0010;
// The two registry views are one and the same store here; the bits are accepted and ignored.
inline constexpr std::uint32_t kKeyWow64_64Key = 0x0100;
inline constexpr std::uint32_t kKeyWow64_32Key = 0x0200;
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyWrite = 0x20006;

// Value types; any other number is kept as it is.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;
inline constexpr std::uint32_t kRegQword = 11;

// A key name component that is empty, ".", "..", or holds "/" or a zero byte is refused with
// kErrorInvalidName; so is a value name holding a line break or a zero byte, with
// kErrorInvalidParameter. (On Windows the registry's own rules apply, but a zero byte is
// refused the same way.)

// Opens name below parent; kErrorFileNotFound when some level of it does not exist.
std::uint32_t OpenKey(KeyHandle parent, const std::string& name, std::uint32_t rights, KeyHandle& key);
// Opens or creates name below parent with all missing levels; existed tells which.
std::uint32_t CreateKey(KeyHandle parent, const std::string& name, std::uint32_t rights, KeyHandle& key, bool& existed);
// Deletes name below parent with all its values and subkeys; an empty name removes the values
// and subkeys of parent itself and keeps the key.
std::uint32_t DeleteKeyTree(KeyHandle parent, const std::string& name);
std::uint32_t CloseKey(KeyHandle key);

// type and size are set whenever the value exists. A null data asks for the size only; a
// buffer smaller than the value gives kErrorMoreData and leaves the buffer as it was.
std::uint32_t QueryValue(KeyHandle key, const std::string& name, std::uint32_t& type, void* data, std::uint32_t& size);
std::uint32_t SetValue(KeyHandle key, const std::string& name, std::uint32_t type, const void* data,
                       std::uint32_t size);
std::uint32_t DeleteValue(KeyHandle key, const std::string& name);

// The index-th subkey (in ASCII case-insensitive order of names) or value (in stored order);
// kErrorNoMoreItems past the last one.
std::uint32_t EnumerateSubKey(KeyHandle key, std::uint32_t index, std::string& name);
std::uint32_t EnumerateValue(KeyHandle key, std::uint32_t index, std::string& name, std::uint32_t& type);

}  // namespace SettingsStore
}  // namespace Orvane::Platform
