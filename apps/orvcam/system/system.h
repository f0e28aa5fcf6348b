// The tool's few operating-system calls, one form per system (posix.cpp, win32.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace OrvCam::System {

#if defined(_WIN32)
inline constexpr char kPathListSeparator = ';';
inline constexpr char kFolderSeparator = '\\';
inline constexpr const char* kRuntimeFile = "OrvCameraSdk.dll";
#else
inline constexpr char kPathListSeparator = ':';
inline constexpr char kFolderSeparator = '/';
inline constexpr const char* kRuntimeFile = "libOrvCameraSdk.so";
#endif

// The folder of the library or program that holds the code at address; empty when unknown.
std::string ModuleFolderOf(const void* address);
// A folder that names its place whatever the working folder.
bool IsAbsoluteFolder(const std::string& folder);

bool IsStandardErrorATerminal();
// Sets the variable in this process's environment, for the library to read.
void SetEnvironmentVariable(const char* name, const std::string& value);
unsigned long ProcessId();
// The calendar time in UTC, safe beside other threads.
void ToUtc(std::time_t time, std::tm& utc);

// Four numbers 0 to 255 joined by dots, as the system reads an IPv4 address.
bool IsIPv4Address(const std::string& text);
// A network interface of this machine by its name.
bool IsNetworkInterface(const std::string& name);

// fopen for a path of any characters.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

struct FileRead {
    enum class Outcome { Read, OpenFailed, ReadFailed, Folder, NotRegular, TooLarge } outcome = Outcome::ReadFailed;
    std::string text;  // Read: the whole file
    int error = 0;     // OpenFailed, ReadFailed: the errno value
};
// A regular file of at most limit bytes, read whole without blocking on a pipe or device; a
// file that grows past the limit while it is read is TooLarge too.
FileRead ReadRegularFile(const std::filesystem::path& path, std::uint64_t limit);

// Gives temporary the name file in one step that fails where file exists (then temporary stays).
enum class Publication { Published, Exists, Unsupported, Failed };
Publication PublishWithoutReplacing(const std::filesystem::path& temporary, const std::filesystem::path& file,
                                    int& error);

// The handler for the interruption and termination signals; a second signal takes its default course.
void OnInterruptionSignals(void (*handler)(int));

}  // namespace OrvCam::System
