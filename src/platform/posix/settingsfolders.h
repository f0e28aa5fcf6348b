// The file-system operations of the settings store on open folders: listing the key folders
// below one, finding and making a key's folder, reading and replacing a file whole, and
// removing a folder's contents. Names follow settingsformat.h; errors are Win32 numbers.
#pragma once

#include <fcntl.h>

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
// Whether name below the folder is a folder; statFlags as fstatat takes them.
bool IsFolderAt(int folderFd, const char* name, int statFlags);

enum class EntryKind { Folder, LinkToFolder, Other };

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

// The key folders below a folder, in ASCII case-insensitive order of their key names.
std::uint32_t ListSubKeys(int folderFd, std::vector<SubKeyFolder>& subKeys);

// The folder of a key one level below: its own spelling first, else the first that matches
// without regard to case; kErrorFileNotFound when there is none.
std::uint32_t FindSubKeyFolder(int folderFd, const std::string& keyName, std::string& folderName);

// Follows the levels from folder; missing ones are made when create is set (existed tells).
std::uint32_t WalkKeyPath(SharedFolder folder, const std::vector<std::string>& levels, bool create,
                          SharedFolder& result, bool& existed);

// An exclusive advisory lock (flock) of the folder, waited for, on a descriptor of its own:
// so it also excludes the other handles of this process and descriptors a child inherited.
// Closing lockFd releases it, as does the end of the process.
std::uint32_t LockFolder(int folderFd, int& lockFd);

std::uint32_t ReadWholeFile(int folderFd, const char* name, std::string& contents);
// Writes a temporary file beside the target, flushes it and renames it over the target, so a
// crash never leaves a torn file.
std::uint32_t ReplaceFile(int folderFd, const char* name, const std::string& contents);

// Removes one entry, a folder with everything in it; links are removed, never followed.
std::uint32_t RemoveEntry(int folderFd, const FolderEntry& entry);
std::uint32_t RemoveFolderContents(int folderFd);

}  // namespace Orvane::Platform::SettingsFolders
