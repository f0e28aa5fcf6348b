// Registry operations over the platform's settings store.
#include "tools/common/system/registryaccess.h"

#include "platform/win32errors.h"
#include "tools/common/diagnostics/exceptionconversion.h"
#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/system/inifile.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Registry {
namespace {

namespace Store = Platform::SettingsStore;
using Platform::kErrorFileNotFound;
using Platform::kErrorInvalidData;
using Platform::kErrorInvalidHandle;
using Platform::kErrorMoreData;
using Platform::kErrorSuccess;

// Puts the settings store's calls, which report by error code, behind functions that return a key
// or number, or throw. A call narrows the name to UTF-8, turns access flags into rights where a
// key is opened or created, and then sorts the outcome: "not found" becomes null, a default or
// nothing done, and other failures go through ThrowSystemError with the caller's location.
// Functions that take a key accept null, so a chain of opens can run on after a missing link; only
// writing a value treats null as an error. CSharedHKey sits on top and closes its handle through
// CloseKey.
constexpr std::uint32_t kReadRights = 0x20019;
constexpr std::uint32_t kReadWriteRights = 0x2001F;
constexpr std::uint32_t kView32Right = 0x200;
constexpr std::uint32_t kView64Right = 0x100;
constexpr std::size_t kMaxPath = 260;

// Compares with the flag itself rather than with zero, so a combined flag counts only when all its
// bits are set.
bool HasFlag(AccessFlags flags, AccessFlags flag) { return (flags & flag) == flag; }

// The location comes from the caller, so the exception's source names the failed operation and not
// this helper. It does not return, which lets callers use their results right after the check.
[[noreturn]] void ThrowSystemError(std::uint32_t error, const std::wstring& location) {
    COrvException exception(ErrorCode{static_cast<std::int32_t>(error)});
    exception.SetSource(location);
    exception.Throw();
}

}  // namespace

HKey PredefinedKey(RootKey root) noexcept {
    return Store::PredefinedKey(root == RootKey::CurrentUser ? Store::Root::CurrentUser : Store::Root::LocalMachine);
}

bool CreateHive(RootKey root) noexcept {
    return Store::CreateHive(root == RootKey::CurrentUser ? Store::Root::CurrentUser : Store::Root::LocalMachine) ==
           kErrorSuccess;
}

std::uint32_t FromAccessFlags(AccessFlags accessFlags) {
    ORV_ASSERT("Orvane::Registry::FromAccessFlags", !((accessFlags & AccessFlags::WOW64_32) == AccessFlags::WOW64_32 &&
                                                      (accessFlags & AccessFlags::WOW64_64) == AccessFlags::WOW64_64));
    // Write rights are the default: AccessFlags::None asks for them, and only ReadOnly takes them
    // away. For example, ReadOnly with WOW64_64 gives 0x20019 | 0x100 = 0x20119.
    std::uint32_t rights = HasFlag(accessFlags, AccessFlags::ReadOnly) ? kReadRights : kReadWriteRights;
    if (HasFlag(accessFlags, AccessFlags::WOW64_32)) rights |= kView32Right;
    if (HasFlag(accessFlags, AccessFlags::WOW64_64)) rights |= kView64Right;
    return rights;
}

HKey OpenKey(HKey parent, const std::wstring& name, AccessFlags accessFlags) {
    if (parent == nullptr) return nullptr;
    HKey key = nullptr;
    const std::uint32_t error = Store::OpenKey(parent, Text::NarrowUtf8(name), FromAccessFlags(accessFlags), key);
    // Tested before the general check, because callers read null as "no such key" and go on, while
    // a key that exists but cannot be opened must raise.
    if (error == kErrorFileNotFound) return nullptr;
    if (error != kErrorSuccess) ThrowSystemError(error, ORV_LOCATION("Orvane::Registry::OpenKey"));
    return key;
}

HKey CreateKey(HKey parent, const std::wstring& name, AccessFlags accessFlags) {
    if (parent == nullptr) return nullptr;
    // ReadOnly is cleared so that a caller's flag cannot yield a key without write rights; the
    // view flags pass through.
    const AccessFlags readWrite = accessFlags & ~AccessFlags::ReadOnly;
    // Only a missing key gets past this line. Another failure to open throws from OpenKey, under
    // OpenKey's location, and nothing is created.
    if (HKey existing = OpenKey(parent, name, readWrite)) return existing;
    HKey key = nullptr;
    bool existed = false;
    const std::uint32_t error =
        Store::CreateKey(parent, Text::NarrowUtf8(name), FromAccessFlags(readWrite), key, existed);
    if (error != kErrorSuccess) ThrowSystemError(error, ORV_LOCATION("Orvane::Registry::CreateKey"));
    return key;
}

void DeleteSubKey(HKey parent, const std::wstring& name) {
    if (parent == nullptr) return;
    const std::uint32_t error = Store::DeleteKeyTree(parent, Text::NarrowUtf8(name));
    // A key that is already gone is the wanted end state, so deleting twice is harmless.
    if (error != kErrorSuccess && error != kErrorFileNotFound)
        ThrowSystemError(error, ORV_LOCATION("Orvane::Registry::DeleteSubKey"));
}

void CloseKey(HKey key) {
    if (key == nullptr) return;
    // Unlike the deletions, no error code is tolerated here. A caller that must not throw has to
    // catch, as CHKeyDeleter does.
    const std::uint32_t error = Store::CloseKey(key);
    if (error != kErrorSuccess) ThrowSystemError(error, ORV_LOCATION("Orvane::Registry::CloseKey"));
}

std::int32_t GetProfileIntW(HKey key, const std::wstring& valueName, std::int32_t defaultValue) {
    if (key == nullptr) return defaultValue;
    std::uint8_t data[4] = {};
    std::uint32_t type = Store::kRegNone;
    std::uint32_t size = sizeof data;
    const std::uint32_t error = Store::QueryValue(key, Text::NarrowUtf8(valueName), type, data, size);
    if (error == kErrorFileNotFound) return defaultValue;
    const bool found = error == kErrorSuccess || error == kErrorMoreData;
    // The type decides before the size: a text is invalid data however long it is. A number
    // value shorter than 32 bits is not one either.
    std::uint32_t failure = error;
    if (found && (type != Store::kRegDword || (error == kErrorSuccess && size != sizeof data)))
        failure = kErrorInvalidData;
    if (failure != kErrorSuccess) ThrowSystemError(failure, ORV_LOCATION("Orvane::Registry::GetProfileIntW"));
    return static_cast<std::int32_t>(std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                                     std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24);
}

void SetProfileIntW(HKey key, const std::wstring& valueName, std::int32_t value) {
    // The unsigned copy keeps the bit pattern, so -2 becomes 0xFFFFFFFE and is stored as FE FF FF
    // FF, the order GetProfileIntW reads back.
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t data[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                  static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    // A null key becomes an error here instead of being skipped, so that a setting that was not
    // written is never taken for saved.
    const std::uint32_t error =
        key == nullptr ? kErrorInvalidHandle
                       : Store::SetValue(key, Text::NarrowUtf8(valueName), Store::kRegDword, data, sizeof data);
    if (error != kErrorSuccess) ThrowSystemError(error, ORV_LOCATION("Orvane::Registry::SetProfileIntW"));
}

void DeleteValue(HKey key, const std::wstring& valueName) {
    if (key == nullptr) return;
    const std::uint32_t error = Store::DeleteValue(key, Text::NarrowUtf8(valueName));
    if (error != kErrorSuccess && error != kErrorFileNotFound)
        ThrowSystemError(error, ORV_LOCATION("Orvane::Registry::DeleteValue"));
}

std::int32_t GetINIInt(const std::wstring& cstrApplication, const std::wstring& section, const std::wstring& key,
                       std::int32_t defaultValue) {
    if (cstrApplication.empty())
        Diagnostics::ThrowAssertion(Diagnostics::kConditionFalseTemplate, ORV_LOCATION("Orvane::Registry::GetINIInt"),
                                    L"cstrApplication != _T(\"\")");
    // The length counts UTF-16 units, so a character beyond U+FFFF counts as two. Exactly 260
    // units pass and 261 raise.
    if (Text::ToUtf16(cstrApplication).size() > kMaxPath)
        Diagnostics::ThrowAssertion(Diagnostics::kConditionFalseTemplate, ORV_LOCATION("Orvane::Registry::GetINIInt"),
                                    L"cstrApplication.GetLength() <= _MAX_PATH");
    return ReadIniInt(cstrApplication, section, key, defaultValue);
}

// Runs when the last owner lets go, often in a destructor. It is noexcept, so an exception leaving
// it would end the process; both handlers exist to stop that.
void CSharedHKey::CHKeyDeleter::operator()(HKey key) const noexcept {
    try {
        CloseKey(key);
    } catch (const COrvException&) {
        // Dropping it passes it to the exception hook, the only place it can go.
    } catch (...) {
        Exception::ReportCurrentException(ORV_LOCATION("Orvane::Registry::CSharedHKey::CHKeyDeleter::operator()"));
    }
}

CSharedHKey::CSharedHKey(HKey key) {
    // reset closes the key through the deleter if the owner cannot be allocated.
    if (key != nullptr) m_key.reset(key, CHKeyDeleter{});
}

}  // namespace Orvane::Registry
