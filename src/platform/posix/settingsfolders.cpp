// The settings store's folder and file operations, on descriptors of open folders.
#include "platform/posix/settingsfolders.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/posix/settingsformat.h"
#include "platform/win32errors.h"

namespace Orvane::Platform::SettingsFolders {
namespace {

namespace Format = SettingsFormat;

// The type that readdir delivers with the entry spares a stat for each one. File systems that do
// not fill it in report DT_UNKNOWN, and only then is the entry looked at, without following a
// link. An entry that cannot be examined, for example one removed since it was listed, counts as
// Other.
EntryKind KindOf(int folderFd, const dirent& entry) {
    unsigned char type = entry.d_type;
    if (type == DT_UNKNOWN) {
        struct stat info {};
        if (::fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Other;
        // DT_REG stands here for whatever is neither folder nor link, as the result below tells
        // only those two apart.
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
    }
    if (type == DT_DIR) return EntryKind::Folder;
    if (type == DT_LNK) return EntryKind::Link;
    return EntryKind::Other;
}

// A missing name gives Other as well, which FindSubKeyEntry reads as "no folder of this spelling".
EntryKind KindAt(int folderFd, const char* name) {
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Other;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : S_ISLNK(info.st_mode) ? EntryKind::Link : EntryKind::Other;
}

// The error of a link met where a key's folder should be.
std::uint32_t LinkError(WalkPurpose purpose) {
    return purpose == WalkPurpose::Read ? kErrorFileNotFound : kErrorAccessDenied;
}

// The empty text is refused explicitly because all_of is true for an empty range.
bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// "<name>.<process id>.<count>.tmp"
std::string TemporaryName(const char* name, unsigned count) {
    // The process id keeps two processes apart and the count two writes of one process: the third
    // for "a" in process 812 uses "a.812.3.tmp". IsTemporaryNameOf parses this shape, so the two
    // must change together.
    return std::string(name) + "." + std::to_string(::getpid()) + "." + std::to_string(count) + ".tmp";
}

bool IsTemporaryNameOf(std::string_view entry, std::string_view name) {
    constexpr std::string_view kSuffix = ".tmp";
    // The length is tested first so that the index and the substr calls that follow stay in range
    // and at least one character is left between name and suffix.
    if (entry.size() <= name.size() + 1 + kSuffix.size() || entry.substr(0, name.size()) != name ||
        entry[name.size()] != '.' || entry.substr(entry.size() - kSuffix.size()) != kSuffix)
        return false;
    // For "a.12.7.tmp" and the name "a" this is 10 - 1 - 1 - 4 = 4 characters, "12.7". A temporary
    // file of "a.b" leaves "b.12.7", whose first part is not digits, so it is not mistaken for one
    // of "a".
    const std::string_view numbers = entry.substr(name.size() + 1, entry.size() - name.size() - 1 - kSuffix.size());
    const std::size_t dot = numbers.find('.');
    return dot != std::string_view::npos && IsDigits(numbers.substr(0, dot)) && IsDigits(numbers.substr(dot + 1));
}

std::uint32_t WriteAll(int fd, const std::string& contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        // A write may take fewer bytes than asked for, so the next one goes on from the offset
        // reached.
        const ssize_t count = ::write(fd, contents.data() + written, contents.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return LastErrnoError();
        written += static_cast<std::size_t>(count);
    }
    // The data must reach the disk before ReplaceFile renames the file, or a crash could leave the
    // target's name on incomplete contents.
    return ::fsync(fd) == 0 ? kErrorSuccess : LastErrnoError();
}

}  // namespace

// Call it before anything else that may change errno, a close included.
std::uint32_t LastErrnoError() { return Win32ErrorFromErrno(errno); }

// Unlike the lookups by descriptor, this follows links: a path that leads through a link to a
// folder counts as a folder.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::uint32_t ListFolder(int folderFd, std::vector<FolderEntry>& entries) {
    entries.clear();
    // Opening "." anew gives the listing a read position of its own, and closedir can close it
    // while the caller's folderFd stays open.
    const int listFd = ::openat(folderFd, ".", kFolderOpenFlags);
    if (listFd < 0) return LastErrnoError();
    DIR* folder = ::fdopendir(listFd);
    if (folder == nullptr) {
        // The stream owns the descriptor only when fdopendir succeeds, so here it is closed by
        // hand, after errno has been saved.
        const std::uint32_t error = LastErrnoError();
        ::close(listFd);
        return error;
    }
    std::uint32_t error = kErrorSuccess;
    for (;;) {
        // A null from readdir means either the end or a failure, and only errno tells which. It is
        // cleared in every round because KindOf may have left a value in it.
        errno = 0;
        // NOLINTNEXTLINE(concurrency-mt-unsafe): glibc's readdir is safe on distinct streams; this one is ours
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            if (errno != 0) error = LastErrnoError();
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        entries.push_back({entry->d_name, KindOf(::dirfd(folder), *entry)});
    }
    ::closedir(folder);
    // After a failed read, entries holds what was listed up to then, so the error has to be looked
    // at first.
    return error;
}

std::uint32_t ListSubKeys(int folderFd, std::vector<SubKeyFolder>& subKeys) {
    std::vector<FolderEntry> entries;
    const std::uint32_t error = ListFolder(folderFd, entries);
    if (error != kErrorSuccess) return error;
    // Cleared only now, so that a failed listing leaves the caller's vector as it was.
    subKeys.clear();
    for (FolderEntry& entry : entries) {
        std::string keyName;
        if (entry.kind == EntryKind::Folder && Format::KeyNameFromFolderName(entry.name, keyName))
            subKeys.push_back({std::move(keyName), std::move(entry.name)});
    }
    // Key names that differ only in case, such as "Abc" and "abc", compare equal in both
    // directions; the folder name then decides, which keeps the result independent of the listing
    // order.
    std::sort(subKeys.begin(), subKeys.end(), [](const SubKeyFolder& left, const SubKeyFolder& right) {
        if (Format::LessIgnoringCase(left.keyName, right.keyName)) return true;
        if (Format::LessIgnoringCase(right.keyName, left.keyName)) return false;
        return left.folderName < right.folderName;
    });
    return kErrorSuccess;
}

std::uint32_t FindSubKeyEntry(int folderFd, const std::string& keyName, std::string& folderName, bool& isLink) {
    folderName = Format::FolderNameFromKeyName(keyName);
    isLink = false;
    // The usual case costs one lookup and no listing. A link of the exact spelling does not end
    // the search, since a folder in another spelling goes before it.
    if (KindAt(folderFd, folderName.c_str()) == EntryKind::Folder) return kErrorSuccess;
    std::vector<FolderEntry> entries;
    const std::uint32_t error = ListFolder(folderFd, entries);
    if (error != kErrorSuccess) return error;
    // Of several spellings a folder before a link, then the first in byte order, so that the
    // choice never depends on the order of the listing.
    const FolderEntry* found = nullptr;
    for (const FolderEntry& entry : entries) {
        std::string entryKeyName;
        if (entry.kind == EntryKind::Other || !Format::KeyNameFromFolderName(entry.name, entryKeyName) ||
            !Format::EqualIgnoringCase(entryKeyName, keyName))
            continue;
        // Say the key "aBC" meets a link "ABC", then the folders "abc" and "Abc", each named like
        // its key. The link is taken first, "abc" replaces it as a folder, and "Abc" replaces that
        // because 'A' sorts before 'a'. A link met after a folder changes nothing.
        const bool better = found == nullptr || (found->kind == EntryKind::Link && entry.kind == EntryKind::Folder) ||
                            (found->kind == entry.kind && entry.name < found->name);
        if (better) found = &entry;
    }
    if (found == nullptr) return kErrorFileNotFound;
    folderName = found->name;
    isLink = found->kind == EntryKind::Link;
    return kErrorSuccess;
}

// The parameter folder is a reference to the level reached so far, which keeps its descriptor open
// until the next level has been opened from it. Without levels the result is the starting folder
// itself. On an error result is not assigned, but folders already made stay.
std::uint32_t WalkKeyPath(SharedFolder folder, const std::vector<std::string>& levels, WalkPurpose purpose,
                          SharedFolder& result, bool& existed) {
    existed = true;
    for (const std::string& level : levels) {
        std::string folderName;
        bool isLink = false;
        std::uint32_t error = FindSubKeyEntry(folder->Get(), level, folderName, isLink);
        if (error == kErrorFileNotFound && purpose == WalkPurpose::Create) {
            folderName = Format::FolderNameFromKeyName(level);
            // EEXIST is no failure: someone else may have made the entry since the search. The
            // open below still fails if that entry is not a folder.
            if (::mkdirat(folder->Get(), folderName.c_str(), 0777) != 0 && errno != EEXIST) return LastErrnoError();
            existed = false;
            error = kErrorSuccess;
        }
        if (error != kErrorSuccess) return error;
        if (isLink) return LinkError(purpose);
        // O_NOFOLLOW: an entry that became a link since it was looked at is not entered either.
        const int fd = ::openat(folder->Get(), folderName.c_str(), kFolderOpenFlags | O_NOFOLLOW);
        if (fd < 0) return errno == ELOOP ? LinkError(purpose) : LastErrnoError();
        folder = std::make_shared<UniqueFd>(fd);
    }
    result = std::move(folder);
    return kErrorSuccess;
}

std::uint32_t LockFolder(int folderFd, int& lockFd) {
    lockFd = ::openat(folderFd, ".", kFolderOpenFlags);
    if (lockFd < 0) return LastErrnoError();
    int result = 0;
    // A signal may interrupt the wait, which is then taken up again.
    while ((result = ::flock(lockFd, LOCK_EX)) != 0 && errno == EINTR) {}
    if (result == 0) return kErrorSuccess;
    const std::uint32_t error = LastErrnoError();
    ::close(lockFd);
    // The number is closed and may be reused, so the caller must not be left holding it.
    lockFd = -1;
    return error;
}

std::uint32_t ReadWholeFile(int folderFd, const char* name, std::string& contents) {
    // Non-blocking, so that a FIFO is refused rather than waited on; the flag does not change
    // how a regular file reads.
    const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ELOOP ? kErrorAccessDenied : LastErrnoError();
    const UniqueFd file(fd);
    struct stat info {};
    // The checks use the open descriptor, not the name, so the file examined is the very one that
    // is read.
    if (::fstat(fd, &info) != 0) return LastErrnoError();
    // A folder, a device or a pipe may hold anything or never end (/dev/zero).
    if (!S_ISREG(info.st_mode)) return kErrorAccessDenied;
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileSize) return kErrorInvalidData;
    contents.clear();
    // The file may grow while it is read: reading on up to one byte beyond the bound tells.
    char buffer[4096];
    // A file of exactly 1048576 bytes fills 256 buffers, passes this test once more and ends with
    // a read of 0, a success. One further byte ends the loop and gives kErrorInvalidData.
    while (contents.size() <= kMaxFileSize) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return LastErrnoError();
        if (count == 0) return kErrorSuccess;
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    return kErrorInvalidData;
}

std::uint32_t ReplaceFile(int folderFd, const char* name, const std::string& contents) {
    if (contents.size() > kMaxFileSize) return kErrorInvalidParameter;
    static std::atomic<unsigned> s_counter{0};
    std::string temporaryName;
    int fd = -1;
    while (fd < 0) {
        temporaryName = TemporaryName(name, ++s_counter);
        // O_EXCL never opens an existing file: a name left by an earlier process with the same id
        // gives EEXIST, and the next count is tried. Being in the target's folder lets the rename
        // replace the target in one step.
        fd = ::openat(folderFd, temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return LastErrnoError();
    }
    std::uint32_t error = WriteAll(fd, contents);
    // Closing can report a late write error, which must stop the rename; an error found earlier is
    // kept.
    if (::close(fd) != 0 && error == kErrorSuccess) error = LastErrnoError();
    if (error == kErrorSuccess && ::renameat(folderFd, temporaryName.c_str(), folderFd, name) != 0)
        error = LastErrnoError();
    // The error is already saved, so a failure to remove the temporary file does not hide it.
    if (error != kErrorSuccess) ::unlinkat(folderFd, temporaryName.c_str(), 0);
    return error;
}

void RemoveLeftTemporaryFiles(int folderFd, const char* name) {
    std::vector<FolderEntry> entries;
    if (ListFolder(folderFd, entries) != kErrorSuccess) return;
    for (const FolderEntry& entry : entries) {
        // Folders and links are left alone even when their names fit the pattern.
        if (entry.kind == EntryKind::Other && IsTemporaryNameOf(entry.name, name))
            ::unlinkat(folderFd, entry.name.c_str(), 0);
    }
}

std::uint32_t RemoveEntry(int folderFd, const FolderEntry& entry) {
    if (entry.kind == EntryKind::Folder) {
        const int fd = ::openat(folderFd, entry.name.c_str(), kFolderOpenFlags | O_NOFOLLOW);
        if (fd < 0) return LastErrnoError();
        const UniqueFd child(fd);
        // This calls RemoveEntry for each entry in turn, so one descriptor stays open for every
        // level of depth.
        const std::uint32_t error = RemoveFolderContents(fd);
        if (error != kErrorSuccess) return error;
    }
    // The system removes a folder only with AT_REMOVEDIR and only when it is empty, hence the
    // contents go first. For a link, the link itself goes and not its target.
    const int flags = entry.kind == EntryKind::Folder ? AT_REMOVEDIR : 0;
    return ::unlinkat(folderFd, entry.name.c_str(), flags) == 0 ? kErrorSuccess : LastErrnoError();
}

std::uint32_t RemoveFolderContents(int folderFd) {
    std::vector<FolderEntry> entries;
    std::uint32_t error = ListFolder(folderFd, entries);
    // The listing is complete before the first removal, so deleting does not disturb it. The first
    // error ends the loop, and what was removed by then stays removed.
    for (std::size_t k = 0; error == kErrorSuccess && k < entries.size(); ++k)
        error = RemoveEntry(folderFd, entries[k]);
    return error;
}

}  // namespace Orvane::Platform::SettingsFolders
