// Linux form of the settings store: a tree of folders.
//
// Where: <store root>/HKEY_CURRENT_USER/... and <store root>/HKEY_LOCAL_MACHINE/..., the store
// root being $ORV_REGISTRY_ROOT when set (for both hives), else ${XDG_CONFIG_HOME:-~/.config}/
// orvane/registry for the current user and /etc/orvane/registry for the local machine. It is
// looked up at each operation on a root key; a handle of a subkey keeps its folder open. A
// hive folder is made when a key is created below it, with every missing level except the
// home folder itself, which is the user's to make.
//
// Keys: one folder per key, named after the key with "%", control characters and a leading "."
// written as "%XX" (the byte in upper-case hex): "%" becomes "%25", ".NETFramework" becomes
// "%2ENETFramework". So no key folder starts with ".", and the ".values" file and the temporary
// files of a write never collide with a key. Entries spelled otherwise are not keys and are
// left alone. Names are matched without regard to ASCII case; a new folder takes the caller's
// spelling.
//
// Values: the file ".values" of the key folder, one line each in the .reg value syntax:
//   "LCID"=dword:00000407   "Name"="text"   "Bin"=hex:01,02   @="the default value"
//   "Path"=hex(2):25,00,50,00,00,00   "Big"=hex(b):00,00,00,00,01,00,00,00
// "text" is UTF-8 with \\ and \" escaped; every other text (hex(2), hex(7), and text values
// that cannot be written as "text") is UTF-16LE bytes, as .reg files keep them. The file is
// replaced as a whole: written to a temporary file beside it, flushed, and renamed over it, so a
// crash never leaves a torn file. A file that cannot be parsed is never rewritten.
#include "platform/settingsstore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/posix/settingsformat.h"
#include "platform/win32errors.h"

namespace Orvane::Platform::SettingsStore {
namespace {

namespace Format = SettingsFormat;

constexpr std::uintptr_t kCurrentUserHandle = 0x80000001;
constexpr std::uintptr_t kLocalMachineHandle = 0x80000002;
// Handed-out handles keep the two low bits clear, so they never meet the root keys.
constexpr std::uintptr_t kFirstHandle = 0x10000;
constexpr std::uintptr_t kHandleStep = 4;
constexpr std::uint32_t kKeyAllAccess = 0xF003F;
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::uint32_t LastErrnoError() { return Win32ErrorFromErrno(errno); }

class UniqueFd {
public:
    explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
    ~UniqueFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const noexcept { return m_fd; }

private:
    int m_fd;
};
using SharedFolder = std::shared_ptr<UniqueFd>;

struct KeyAccess {
    SharedFolder folder;
    std::uint32_t rights = 0;
};

class HandleTable {
public:
    KeyHandle Add(KeyAccess access) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::uintptr_t value = m_next;
        m_keys.emplace(value, std::move(access));
        m_next += kHandleStep;
        return reinterpret_cast<KeyHandle>(value);
    }
    bool Find(KeyHandle key, KeyAccess& access) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_keys.find(reinterpret_cast<std::uintptr_t>(key));
        if (found == m_keys.end()) return false;
        access = found->second;
        return true;
    }
    bool Remove(KeyHandle key) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_keys.erase(reinterpret_cast<std::uintptr_t>(key)) != 0;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::uintptr_t, KeyAccess> m_keys;
    std::uintptr_t m_next = kFirstHandle;
};

HandleTable& Handles() {
    static HandleTable table;
    return table;
}

// Read-modify-write of a ".values" file; writers of other processes are not coordinated.
std::mutex& ValuesWriteMutex() {
    static std::mutex mutex;
    return mutex;
}

bool IsRootHandle(KeyHandle key, Root& root) {
    const auto value = reinterpret_cast<std::uintptr_t>(key);
    if (value == kCurrentUserHandle) {
        root = Root::CurrentUser;
        return true;
    }
    if (value == kLocalMachineHandle) {
        root = Root::LocalMachine;
        return true;
    }
    return false;
}

struct HiveLocation {
    std::string folder;
    // The folder that must be there already: the levels below it are made when missing. The
    // home folder is the user's to make; a store root or configuration folder named in the
    // environment is made with the hive.
    std::string base;
};

// Where the hive of a root lives; kErrorEnvVarNotFound when no variable names a place for the
// current user's.
std::uint32_t LocateHive(Root root, HiveLocation& location) {
    const char* storeRoot = std::getenv("ORV_REGISTRY_ROOT");
    location.base = "/";
    if (storeRoot != nullptr && *storeRoot != '\0') {
        location.folder = storeRoot;
    } else if (root == Root::LocalMachine) {
        location.folder = "/etc/orvane/registry";
    } else {
        const char* configHome = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (configHome != nullptr && configHome[0] == '/') {
            location.folder = configHome;
        } else if (home != nullptr && *home != '\0') {
            location.base = home;
            location.folder = location.base + "/.config";
        } else {
            return kErrorEnvVarNotFound;
        }
        location.folder += "/orvane/registry";
    }
    location.folder += root == Root::CurrentUser ? "/HKEY_CURRENT_USER" : "/HKEY_LOCAL_MACHINE";
    return kErrorSuccess;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::uint32_t MakeHiveFolder(const HiveLocation& location) {
    if (IsFolder(location.folder)) return kErrorSuccess;
    if (!IsFolder(location.base)) return kErrorPathNotFound;
    const std::string& path = location.folder;
    for (std::size_t slash = path.find('/', location.base.size());; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return LastErrnoError();
        if (slash == std::string::npos) return kErrorSuccess;
    }
}

// The folder and rights behind a handle; a root key's folder is found (or, when createRoot is
// set, made) now.
std::uint32_t ResolveKey(KeyHandle key, bool createRoot, KeyAccess& access) {
    Root root{};
    if (!IsRootHandle(key, root)) return Handles().Find(key, access) ? kErrorSuccess : kErrorInvalidHandle;
    HiveLocation location;
    std::uint32_t error = LocateHive(root, location);
    if (error == kErrorSuccess && createRoot) error = MakeHiveFolder(location);
    if (error != kErrorSuccess) return error;
    const int fd = ::open(location.folder.c_str(), kFolderOpenFlags);
    if (fd < 0) return LastErrnoError();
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

enum class EntryKind { Folder, LinkToFolder, Other };

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

bool IsFolderAt(int folderFd, const char* name, int statFlags) {
    struct stat info {};
    return ::fstatat(folderFd, name, &info, statFlags) == 0 && S_ISDIR(info.st_mode);
}

EntryKind KindOf(int folderFd, const dirent& entry) {
    unsigned char type = entry.d_type;
    if (type == DT_UNKNOWN) {
        struct stat info {};
        if (::fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Other;
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
    }
    if (type == DT_DIR) return EntryKind::Folder;
    if (type == DT_LNK && IsFolderAt(folderFd, entry.d_name, 0)) return EntryKind::LinkToFolder;
    return EntryKind::Other;
}

std::uint32_t ListFolder(int folderFd, std::vector<FolderEntry>& entries) {
    entries.clear();
    const int listFd = ::openat(folderFd, ".", kFolderOpenFlags);
    if (listFd < 0) return LastErrnoError();
    DIR* folder = ::fdopendir(listFd);
    if (folder == nullptr) {
        const std::uint32_t error = LastErrnoError();
        ::close(listFd);
        return error;
    }
    std::uint32_t error = kErrorSuccess;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            if (errno != 0) error = LastErrnoError();
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        entries.push_back({entry->d_name, KindOf(::dirfd(folder), *entry)});
    }
    ::closedir(folder);
    return error;
}

struct SubKeyFolder {
    std::string keyName;
    std::string folderName;
};

// The key folders below a folder, in ASCII case-insensitive order of their key names.
std::uint32_t ListSubKeys(int folderFd, std::vector<SubKeyFolder>& subKeys) {
    std::vector<FolderEntry> entries;
    const std::uint32_t error = ListFolder(folderFd, entries);
    if (error != kErrorSuccess) return error;
    subKeys.clear();
    for (FolderEntry& entry : entries) {
        std::string keyName;
        if (entry.kind != EntryKind::Other && Format::KeyNameFromFolderName(entry.name, keyName))
            subKeys.push_back({std::move(keyName), std::move(entry.name)});
    }
    std::sort(subKeys.begin(), subKeys.end(), [](const SubKeyFolder& left, const SubKeyFolder& right) {
        if (Format::LessIgnoringCase(left.keyName, right.keyName)) return true;
        if (Format::LessIgnoringCase(right.keyName, left.keyName)) return false;
        return left.folderName < right.folderName;
    });
    return kErrorSuccess;
}

// The folder of a key one level below: its own spelling first, else the first that matches
// without regard to case.
std::uint32_t FindSubKeyFolder(int folderFd, const std::string& keyName, std::string& folderName) {
    folderName = Format::FolderNameFromKeyName(keyName);
    if (IsFolderAt(folderFd, folderName.c_str(), 0)) return kErrorSuccess;
    std::vector<SubKeyFolder> subKeys;
    const std::uint32_t error = ListSubKeys(folderFd, subKeys);
    if (error != kErrorSuccess) return error;
    for (SubKeyFolder& subKey : subKeys) {
        if (Format::EqualIgnoringCase(subKey.keyName, keyName)) {
            folderName = std::move(subKey.folderName);
            return kErrorSuccess;
        }
    }
    return kErrorFileNotFound;
}

// Follows the levels from folder; missing ones are made when create is set (existed tells).
std::uint32_t WalkKeyPath(SharedFolder folder, const std::vector<std::string>& levels, bool create,
                          SharedFolder& result, bool& existed) {
    existed = true;
    for (const std::string& level : levels) {
        std::string folderName;
        std::uint32_t error = FindSubKeyFolder(folder->Get(), level, folderName);
        if (error == kErrorFileNotFound && create) {
            folderName = Format::FolderNameFromKeyName(level);
            if (::mkdirat(folder->Get(), folderName.c_str(), 0777) != 0 && errno != EEXIST) return LastErrnoError();
            existed = false;
            error = kErrorSuccess;
        }
        if (error != kErrorSuccess) return error;
        const int fd = ::openat(folder->Get(), folderName.c_str(), kFolderOpenFlags);
        if (fd < 0) return LastErrnoError();
        folder = std::make_shared<UniqueFd>(fd);
    }
    result = std::move(folder);
    return kErrorSuccess;
}

std::uint32_t ReadWholeFile(int folderFd, const char* name, std::string& contents) {
    const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LastErrnoError();
    const UniqueFd file(fd);
    contents.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return LastErrnoError();
        if (count == 0) return kErrorSuccess;
        contents.append(buffer, static_cast<std::size_t>(count));
    }
}

std::uint32_t WriteAll(int fd, const std::string& contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t count = ::write(fd, contents.data() + written, contents.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return LastErrnoError();
        written += static_cast<std::size_t>(count);
    }
    return ::fsync(fd) == 0 ? kErrorSuccess : LastErrnoError();
}

// Writes a temporary file beside the target and renames it over the target.
std::uint32_t ReplaceFile(int folderFd, const char* name, const std::string& contents) {
    static std::atomic<unsigned> s_counter{0};
    std::string temporaryName;
    int fd = -1;
    while (fd < 0) {
        temporaryName = std::string(name) + "." + std::to_string(::getpid()) + "." + std::to_string(++s_counter) + ".tmp";
        fd = ::openat(folderFd, temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return LastErrnoError();
    }
    std::uint32_t error = WriteAll(fd, contents);
    if (::close(fd) != 0 && error == kErrorSuccess) error = LastErrnoError();
    if (error == kErrorSuccess && ::renameat(folderFd, temporaryName.c_str(), folderFd, name) != 0)
        error = LastErrnoError();
    if (error != kErrorSuccess) ::unlinkat(folderFd, temporaryName.c_str(), 0);
    return error;
}

std::uint32_t ReadValues(int folderFd, Format::StoredValues& values) {
    std::string contents;
    const std::uint32_t error = ReadWholeFile(folderFd, Format::kValuesFileName, contents);
    values.clear();
    if (error == kErrorFileNotFound) return kErrorSuccess;
    if (error != kErrorSuccess) return error;
    return Format::ParseValuesFile(contents, values) ? kErrorSuccess : kErrorInvalidData;
}

std::uint32_t RemoveFolderContents(int folderFd);

// Removes one entry; links are removed, never followed.
std::uint32_t RemoveEntry(int folderFd, const FolderEntry& entry) {
    if (entry.kind == EntryKind::Folder) {
        const int fd = ::openat(folderFd, entry.name.c_str(), kFolderOpenFlags | O_NOFOLLOW);
        if (fd < 0) return LastErrnoError();
        const UniqueFd child(fd);
        const std::uint32_t error = RemoveFolderContents(fd);
        if (error != kErrorSuccess) return error;
    }
    const int flags = entry.kind == EntryKind::Folder ? AT_REMOVEDIR : 0;
    return ::unlinkat(folderFd, entry.name.c_str(), flags) == 0 ? kErrorSuccess : LastErrnoError();
}

std::uint32_t RemoveFolderContents(int folderFd) {
    std::vector<FolderEntry> entries;
    std::uint32_t error = ListFolder(folderFd, entries);
    for (std::size_t k = 0; error == kErrorSuccess && k < entries.size(); ++k) error = RemoveEntry(folderFd, entries[k]);
    return error;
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
    const std::lock_guard<std::mutex> lock(ValuesWriteMutex());
    Format::StoredValues values;
    error = ReadValues(access.folder->Get(), values);
    if (error == kErrorSuccess) error = edit(values);
    if (error == kErrorSuccess) error = ReplaceFile(access.folder->Get(), Format::kValuesFileName, Format::FormatValuesFile(values));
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
    SharedFolder folder;
    error = WalkKeyPath(access.folder, levels, create, folder, existed);
    if (error != kErrorSuccess) return error;
    key = Handles().Add({std::move(folder), rights});
    return kErrorSuccess;
}

}  // namespace

KeyHandle PredefinedKey(Root root) noexcept {
    return reinterpret_cast<KeyHandle>(root == Root::CurrentUser ? kCurrentUserHandle : kLocalMachineHandle);
}

std::uint32_t CreateHive(Root root) {
    return Guarded([&] {
        HiveLocation location;
        const std::uint32_t error = LocateHive(root, location);
        return error != kErrorSuccess ? error : MakeHiveFolder(location);
    });
}

std::uint32_t OpenKey(KeyHandle parent, const std::string& name, std::uint32_t rights, KeyHandle& key) {
    return Guarded([&] {
        bool existed = false;
        return OpenOrCreate(parent, name, rights, false, key, existed);
    });
}

std::uint32_t CreateKey(KeyHandle parent, const std::string& name, std::uint32_t rights, KeyHandle& key, bool& existed) {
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
        if (levels.empty()) return RemoveFolderContents(access.folder->Get());
        const std::string last = levels.back();
        levels.pop_back();
        SharedFolder folder;
        bool existed = false;
        error = WalkKeyPath(access.folder, levels, false, folder, existed);
        std::string folderName;
        if (error == kErrorSuccess) error = FindSubKeyFolder(folder->Get(), last, folderName);
        if (error != kErrorSuccess) return error;
        const EntryKind kind = IsFolderAt(folder->Get(), folderName.c_str(), AT_SYMLINK_NOFOLLOW) ? EntryKind::Folder
                                                                                                  : EntryKind::LinkToFolder;
        return RemoveEntry(folder->Get(), {folderName, kind});
    });
}

std::uint32_t CloseKey(KeyHandle key) {
    Root root{};
    if (IsRootHandle(key, root)) return kErrorSuccess;
    return Guarded([&] { return Handles().Remove(key) ? kErrorSuccess : kErrorInvalidHandle; });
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

std::uint32_t SetValue(KeyHandle key, const std::string& name, std::uint32_t type, const void* data, std::uint32_t size) {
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
        std::vector<SubKeyFolder> subKeys;
        error = ListSubKeys(access.folder->Get(), subKeys);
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
