// The file-system operations of the settings store on open folders: listing the key folders
// below one, finding and making a key's folder, reading and replacing a file whole, and
// removing a folder's contents. Names follow settingsformat.h; errors are Win32 numbers.
#pragma once

#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/uniquefd.h"

namespace Orvane::Platform::SettingsFolders {

inline constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// An open folder, shared by the handles and walks that hold it.
using SharedFolder = std::shared_ptr<UniqueFd>;

// The Win32 number of errno, after a system call failed.
std::uint32_t LastErrnoError();

bool IsFolder(const std::string& path);

// Entries are taken as they are: a link is never followed, whatever it points at.
enum class EntryKind { Folder, Link, Other };

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

// Every entry of the folder but "." and "..", in the order the system lists them.
std::uint32_t ListFolder(int folderFd, std::vector<FolderEntry>& entries);

struct SubKeyFolder {
    std::string keyName;
    std::string folderName;
};

// The key folders below a folder, in ASCII case-insensitive order of their key names. A link
// is no key folder, even when it is named like one.
std::uint32_t ListSubKeys(int folderFd, std::vector<SubKeyFolder>& subKeys);

// The entry of a key one level below: the folder of its own spelling first, else one that
// matches without regard to case, a folder before a link; kErrorFileNotFound when there is none.
// isLink tells that the entry found is a link, which the caller must not enter.
std::uint32_t FindSubKeyEntry(int folderFd, const std::string& keyName, std::string& folderName, bool& isLink);

// What a walk does with a level: only reads it, leads a write through it, or also makes it
// when it is missing. A link where a level's folder should be ends a read as a key that is
// not there (kErrorFileNotFound) and refuses a write (kErrorAccessDenied), so that no
// operation ever leaves the store.
enum class WalkPurpose { Read, Write, Create };

// Follows the levels from folder, opening each without following links; missing levels are
// made for Create (existed tells).
std::uint32_t WalkKeyPath(SharedFolder folder, const std::vector<std::string>& levels, WalkPurpose purpose,
                          SharedFolder& result, bool& existed);

// An exclusive advisory lock (flock) of the folder, waited for, on a descriptor of its own:
// so it also excludes the other handles of this process and descriptors a child inherited.
// Closing lockFd releases it, as does the end of the process.
std::uint32_t LockFolder(int folderFd, int& lockFd);

// The longest file the store reads or writes. A key's values are settings, not documents (the
// system keeps a value of more than a couple of KB better in a file of its own): 1 MiB holds
// far more than any key needs (a 256 KiB binary value as hex) and bounds what every reader of
// a key pays, the language setting that each message consults included.
inline constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

// A file that is a link or not a regular file is refused (kErrorAccessDenied), never read
// through; one larger than kMaxFileSize is kErrorInvalidData.
std::uint32_t ReadWholeFile(int folderFd, const char* name, std::string& contents);
// Writes a temporary file beside the target, flushes it and renames it over the target, so a
// crash never leaves a torn file. Contents longer than kMaxFileSize are refused
// (kErrorInvalidParameter) and the target stays: the store never writes what it cannot read.
std::uint32_t ReplaceFile(int folderFd, const char* name, const std::string& contents);
// Removes the temporary files that ReplaceFile of the name left behind in the folder, as far as
// it can. Only for the holder of the folder's lock (LockFolder), while every writer of the name
// takes that lock: then no temporary file belongs to a writer that still runs.
void RemoveLeftTemporaryFiles(int folderFd, const char* name);

// Removes one entry, a folder with everything in it; links are removed, never followed.
std::uint32_t RemoveEntry(int folderFd, const FolderEntry& entry);
std::uint32_t RemoveFolderContents(int folderFd);

}  // namespace Orvane::Platform::SettingsFolders
