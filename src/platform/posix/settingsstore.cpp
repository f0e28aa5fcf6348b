// Linux form of the settings store: a tree of folders. This file holds the operations of the
// interface; where the hives are (settingshive), the handles (settingshandles), the folder and
// file operations (settingsfolders) and the text of names and values (settingsformat) each
// have their own.
//
// Where: <store root>/HKEY_CURRENT_USER/... and <store root>/HKEY_LOCAL_MACHINE/..., the store
// root being $ORV_REGISTRY_ROOT when set (for both hives), else ${XDG_CONFIG_HOME:-~/.config}/
// orvane/registry for the current user and /etc/orvane/registry for the local machine. It is
// looked up at each operation on a root key (the path to it may pass through links, as the
// user's configuration folder often does); a handle of a subkey keeps its folder open. A
// hive folder is made when a key is created below it, with every missing level except the
// home folder itself, which is the user's to make.
//
// Keys: one folder per key, named after the key with "%", control characters and a leading "."
// written as "%XX" (the byte in upper-case hex): "%" becomes "%25", ".NETFramework" becomes
// "%2ENETFramework". So no key folder starts with ".", and the ".values" file and the temporary
// files of a write never collide with a key. Entries spelled otherwise are not keys and are
// left alone, and so are links: below the hive nothing is followed, so no operation leaves the
// store; a link where a key should be reads as a missing key and refuses writes. Names are
// matched without regard to ASCII case; a new folder takes the caller's spelling.
//
// Values: the file ".values" of the key folder, one line each in the .reg value syntax:
//   "LCID"=dword:00000407   "Name"="text"   "Bin"=hex:01,02   @="the default value"
//   "Path"=hex(2):25,00,50,00,00,00   "Big"=hex(b):00,00,00,00,01,00,00,00
// "text" is UTF-8 with \\ and \" escaped; every other text (hex(2), hex(7), and text values
// that cannot be written as "text") is UTF-16LE bytes, as .reg files keep them. The file is
// replaced as a whole: written to a temporary file beside it, flushed, and renamed over it, so a
// crash never leaves a torn file and readers need no lock. Writers of one key take turns, in
// this process and across processes, through an advisory lock of the key's folder held from the
// read to the rename, so no write is lost; the holder of the lock removes the temporary files
// that killed writers left. A file that cannot be parsed is never rewritten.
#include "platform/settingsstore.h"

#include <fcntl.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/posix/settingsfolders.h"
#include "platform/posix/settingsformat.h"
#include "platform/posix/settingshandles.h"
#include "platform/posix/settingshive.h"
#include "platform/win32errors.h"

namespace Orvane::Platform::SettingsStore {
namespace {

namespace Folders = SettingsFolders;
namespace Format = SettingsFormat;
namespace Handles = SettingsHandles;
using Handles::KeyAccess;

constexpr std::uint32_t kKeyAllAccess = 0xF003F;

// The folder and rights behind a handle; a root key's folder is found (or, when createRoot is
// set, made) now.
std::uint32_t ResolveKey(KeyHandle key, bool createRoot, KeyAccess& access) {
    Root root{};
    if (!Handles::IsRootHandle(key, root)) return Handles::Find(key, access) ? kErrorSuccess : kErrorInvalidHandle;
    SettingsHive::HiveLocation location;
    std::uint32_t error = SettingsHive::LocateHive(root, location);
    if (error == kErrorSuccess && createRoot) error = SettingsHive::MakeHiveFolder(location);
    if (error != kErrorSuccess) return error;
    const int fd = ::open(location.folder.c_str(), Folders::kFolderOpenFlags);
    if (fd < 0) return Folders::LastErrnoError();
    access.folder = std::make_shared<UniqueFd>(fd);
    access.rights = kKeyAllAccess;
    return kErrorSuccess;
}

bool HasRights(const KeyAccess& access, std::uint32_t needed) { return (access.rights & needed) == needed; }

// "A\\B\\C" -> its levels; an empty name has none.
bool SplitKeyName(const std::string& name, std::vector<std::string>& levels) {
    levels.clear();
    if (name.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t separator = name.find('\\', start);
        levels.push_back(name.substr(start, separator - start));
        if (!Format::IsValidKeyNameComponent(levels.back())) return false;
        if (separator == std::string::npos) return true;
        start = separator + 1;
    }
}

std::uint32_t ReadValues(int folderFd, Format::StoredValues& values) {
    std::string contents;
    const std::uint32_t error = Folders::ReadWholeFile(folderFd, Format::kValuesFileName, contents);
    values.clear();
    if (error == kErrorFileNotFound) return kErrorSuccess;
    if (error != kErrorSuccess) return error;
    return Format::ParseValuesFile(contents, values) ? kErrorSuccess : kErrorInvalidData;
}

// The operations never throw: an allocation failure becomes the out-of-memory error.
template <typename Operation>
std::uint32_t Guarded(Operation&& operation) noexcept {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return kErrorNotEnoughMemory;
    } catch (const std::system_error& error) {
        return Win32ErrorFromErrno(error.code().value());
    }
}

// The values of a key, changed by edit and written back; a file that cannot be parsed stays.
template <typename Edit>
std::uint32_t EditValues(KeyHandle key, bool createRoot, Edit&& edit) {
    KeyAccess access;
    std::uint32_t error = ResolveKey(key, createRoot, access);
    if (error != kErrorSuccess) return error;
    if (!HasRights(access, kKeySetValue)) return kErrorAccessDenied;
    int lockFd = -1;
    error = Folders::LockFolder(access.folder->Get(), lockFd);
    if (error != kErrorSuccess) return error;
    const UniqueFd lock(lockFd);
    // Under the lock, a temporary file is the remains of a writer that was killed.
    Folders::RemoveLeftTemporaryFiles(access.folder->Get(), Format::kValuesFileName);
    Format::StoredValues values;
    error = ReadValues(access.folder->Get(), values);
    if (error == kErrorSuccess) error = edit(values);
    if (error == kErrorSuccess)
        error = Folders::ReplaceFile(access.folder->Get(), Format::kValuesFileName, Format::FormatValuesFile(values));
    return error;
}

std::uint32_t OpenOrCreate(KeyHandle parent, const std::string& name, std::uint32_t rights, bool create, KeyHandle& key,
                           bool& existed) {
    key = nullptr;
    existed = false;
    KeyAccess access;
    std::uint32_t error = ResolveKey(parent, create, access);
    if (error != kErrorSuccess) return error;
    if (create && !HasRights(access, kKeyCreateSubKey)) return kErrorAccessDenied;
    std::vector<std::string> levels;
    if (!SplitKeyName(name, levels)) return kErrorInvalidName;
    Folders::SharedFolder folder;
    const Folders::WalkPurpose purpose = create ? Folders::WalkPurpose::Create : Folders::WalkPurpose::Read;
    error = Folders::WalkKeyPath(access.folder, levels, purpose, folder, existed);
    if (error != kErrorSuccess) return error;
    key = Handles::Add({std::move(folder), rights});
    return kErrorSuccess;
}

}  // namespace

KeyHandle PredefinedKey(Root root) noexcept { return Handles::RootHandle(root); }

std::uint32_t CreateHive(Root root) {
    return Guarded([&] {
        SettingsHive::HiveLocation location;
        const std::uint32_t error = SettingsHive::LocateHive(root, location);
        return error != kErrorSuccess ? error : SettingsHive::MakeHiveFolder(location);
    });
}

std::uint32_t OpenKey(KeyHandle parent, const std::string& name, std::uint32_t rights, KeyHandle& key) {
    return Guarded([&] {
        bool existed = false;
        return OpenOrCreate(parent, name, rights, false, key, existed);
    });
}

std::uint32_t CreateKey(KeyHandle parent, const std::string& name, std::uint32_t rights, KeyHandle& key,
                        bool& existed) {
    return Guarded([&] { return OpenOrCreate(parent, name, rights, true, key, existed); });
}

std::uint32_t DeleteKeyTree(KeyHandle parent, const std::string& name) {
    return Guarded([&] {
        KeyAccess access;
        std::uint32_t error = ResolveKey(parent, false, access);
        if (error != kErrorSuccess) return error;
        if (!HasRights(access, kKeySetValue | kKeyCreateSubKey)) return kErrorAccessDenied;
        std::vector<std::string> levels;
        if (!SplitKeyName(name, levels)) return kErrorInvalidName;
        if (levels.empty()) return Folders::RemoveFolderContents(access.folder->Get());
        const std::string last = levels.back();
        levels.pop_back();
        Folders::SharedFolder folder;
        bool existed = false;
        error = Folders::WalkKeyPath(access.folder, levels, Folders::WalkPurpose::Write, folder, existed);
        std::string folderName;
        bool isLink = false;
        if (error == kErrorSuccess) error = Folders::FindSubKeyEntry(folder->Get(), last, folderName, isLink);
        if (error != kErrorSuccess) return error;
        if (isLink) return kErrorAccessDenied;
        return Folders::RemoveEntry(folder->Get(), {folderName, Folders::EntryKind::Folder});
    });
}

std::uint32_t CloseKey(KeyHandle key) {
    Root root{};
    if (Handles::IsRootHandle(key, root)) return kErrorSuccess;
    return Guarded([&] { return Handles::Remove(key) ? kErrorSuccess : kErrorInvalidHandle; });
}

std::uint32_t QueryValue(KeyHandle key, const std::string& name, std::uint32_t& type, void* data, std::uint32_t& size) {
    return Guarded([&] {
        KeyAccess access;
        std::uint32_t error = ResolveKey(key, false, access);
        if (error != kErrorSuccess) return error;
        if (!HasRights(access, kKeyQueryValue)) return kErrorAccessDenied;
        Format::StoredValues values;
        error = ReadValues(access.folder->Get(), values);
        if (error != kErrorSuccess) return error;
        const auto found = Format::FindValue(values, name);
        if (found == values.end()) return kErrorFileNotFound;
        type = found->type;
        const auto required = static_cast<std::uint32_t>(found->data.size());
        const std::uint32_t available = size;
        size = required;
        if (data == nullptr) return kErrorSuccess;
        if (available < required) return kErrorMoreData;
        std::copy(found->data.begin(), found->data.end(), static_cast<std::uint8_t*>(data));
        return kErrorSuccess;
    });
}

std::uint32_t SetValue(KeyHandle key, const std::string& name, std::uint32_t type, const void* data,
                       std::uint32_t size) {
    return Guarded([&] {
        if (!Format::IsValidValueName(name) || (data == nullptr && size != 0)) return kErrorInvalidParameter;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return EditValues(key, true, [&](Format::StoredValues& values) {
            std::vector<std::uint8_t> contents(bytes, bytes + size);
            const auto found = Format::FindValue(values, name);
            if (found == values.end()) {
                values.push_back({name, type, std::move(contents)});
            } else {
                found->type = type;
                found->data = std::move(contents);
            }
            return kErrorSuccess;
        });
    });
}

std::uint32_t DeleteValue(KeyHandle key, const std::string& name) {
    return Guarded([&] {
        return EditValues(key, false, [&](Format::StoredValues& values) {
            const auto found = Format::FindValue(values, name);
            if (found == values.end()) return kErrorFileNotFound;
            values.erase(found);
            return kErrorSuccess;
        });
    });
}

std::uint32_t EnumerateSubKey(KeyHandle key, std::uint32_t index, std::string& name) {
    return Guarded([&] {
        KeyAccess access;
        std::uint32_t error = ResolveKey(key, false, access);
        if (error != kErrorSuccess) return error;
        if (!HasRights(access, kKeyEnumerateSubKeys)) return kErrorAccessDenied;
        std::vector<Folders::SubKeyFolder> subKeys;
        error = Folders::ListSubKeys(access.folder->Get(), subKeys);
        if (error != kErrorSuccess) return error;
        if (index >= subKeys.size()) return kErrorNoMoreItems;
        name = subKeys[index].keyName;
        return kErrorSuccess;
    });
}

std::uint32_t EnumerateValue(KeyHandle key, std::uint32_t index, std::string& name, std::uint32_t& type) {
    return Guarded([&] {
        KeyAccess access;
        std::uint32_t error = ResolveKey(key, false, access);
        if (error != kErrorSuccess) return error;
        if (!HasRights(access, kKeyQueryValue)) return kErrorAccessDenied;
        Format::StoredValues values;
        error = ReadValues(access.folder->Get(), values);
        if (error != kErrorSuccess) return error;
        if (index >= values.size()) return kErrorNoMoreItems;
        name = values[index].name;
        type = values[index].type;
        return kErrorSuccess;
    });
}

}  // namespace Orvane::Platform::SettingsStore
