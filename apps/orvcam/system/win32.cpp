// Windows form of the tool's operating-system calls.
#include "system/system.h"

#include <winsock2.h>
#include <ws2tcpip.h>
// after winsock2.h, which they need
#include <io.h>
#include <iphlpapi.h>
#include <process.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

// The header's name, not the system's A/W macro.
#undef SetEnvironmentVariable

namespace OrvCam::System {
namespace {

// Closes the handle on every way out of a scope. CreateFileW reports failure as
// INVALID_HANDLE_VALUE, not null, hence the test; a copy would close the same handle twice.
struct Handle {
    explicit Handle(HANDLE value) : handle(value) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    HANDLE handle;
};

FileRead Outcome(FileRead::Outcome outcome, int error = 0) {
    FileRead result;
    result.outcome = outcome;
    result.error = error;
    return result;
}

// The errno value the run-time gives the system's error.
int ErrnoOfLastError() {
    // The last error must be read before another system call can overwrite it. A sharing violation
    // counts as EACCES, and a code not listed becomes EIO.
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

}  // namespace

std::string ModuleFolderOf(const void* address) {
    HMODULE module = nullptr;
    // The address is taken as a place inside a loaded module, not as a name; the reference count
    // stays unchanged, so there is nothing to free.
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module)) return {};
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A path that does not fit is cut and reported with the buffer's size, so MAX_PATH counts as a
    // failure too.
    if (length == 0 || length >= MAX_PATH) return {};
    const std::string library = std::filesystem::path(std::wstring(path, length)).u8string();
    const std::size_t separator = library.find_last_of("\\/");
    return separator == std::string::npos ? "." : library.substr(0, separator);
}

// A drive and a separator, or a UNC path; "C:folder" and "\\folder" depend on the working folder.
bool IsAbsoluteFolder(const std::string& folder) {
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (folder.size() >= 3 && folder[1] == ':' && isSeparator(folder[2])) return true;
    return folder.size() >= 2 && isSeparator(folder[0]) && isSeparator(folder[1]);
}

bool IsStandardErrorATerminal() { return _isatty(_fileno(stderr)) != 0; }

// An empty value removes the variable, as _putenv_s defines it.
void SetEnvironmentVariable(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }

// Microsoft's gmtime_s takes the result first and the time second, the reverse of the C
// standard's.
void ToUtc(std::time_t time, std::tm& utc) { gmtime_s(&utc, &time); }

unsigned long ProcessId() { return static_cast<unsigned long>(_getpid()); }

bool IsIPv4Address(const std::string& text) {
    in_addr address{};
    return InetPtonA(AF_INET, text.c_str(), &address) == 1;
}

bool IsNetworkInterface(const std::string& name) { return if_nametoindex(name.c_str()) != 0; }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
}

// Type, size and bytes all come from one open handle, so they concern the same file. Others may
// have it open for writing, which is why the length is checked again after the read.
FileRead ReadRegularFile(const std::filesystem::path& path, std::uint64_t limit) {
    // Backup semantics open a folder too, so that it is told apart.
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE) return Outcome(FileRead::Outcome::OpenFailed, ErrnoOfLastError());
    if (GetFileType(file.handle) != FILE_TYPE_DISK) return Outcome(FileRead::Outcome::NotRegular);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.handle, &information))
        return Outcome(FileRead::Outcome::ReadFailed, ErrnoOfLastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Outcome(FileRead::Outcome::Folder);
    // Widened before the shift, as a 32-bit value cannot be shifted by 32: high 1 and low 5 give
    // 4294967301.
    const std::uint64_t size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    if (size > limit) return Outcome(FileRead::Outcome::TooLarge);
    // Reading on up to one byte beyond the bound tells a file that grew meanwhile.
    FileRead result = Outcome(FileRead::Outcome::Read);
    // With a limit of 10 the buffer holds 11 bytes: a file of 10 ends at a read of 0 bytes, one
    // grown to 12 fills all 11 and is TooLarge.
    result.text.assign(static_cast<std::size_t>(limit) + 1, '\0');
    std::size_t length = 0;
    while (length < result.text.size()) {
        DWORD count = 0;
        const auto room = static_cast<DWORD>(std::min<std::size_t>(result.text.size() - length, MAXDWORD));
        // On failure the error is read before the handle's destructor calls CloseHandle.
        if (!ReadFile(file.handle, &result.text[length], room, &count, nullptr))
            return Outcome(FileRead::Outcome::ReadFailed, ErrnoOfLastError());
        if (count == 0) break;
        length += count;
    }
    if (length > limit) return Outcome(FileRead::Outcome::TooLarge);
    result.text.resize(length);
    return result;
}

Publication PublishWithoutReplacing(const std::filesystem::path& temporary, const std::filesystem::path& file,
                                    int& error) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where the file exists.
    if (MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH)) return Publication::Published;
    const DWORD failure = GetLastError();
    // Only Failed sets the error; the other outcomes leave the caller's value alone. A move to
    // another volume fails as well, since MOVEFILE_COPY_ALLOWED is not given.
    if (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS) return Publication::Exists;
    error = ErrnoOfLastError();
    return Publication::Failed;
}

// The run-time resets a handler to the default before it calls it.
void OnInterruptionSignals(void (*handler)(int)) {
    // After one Ctrl+C the default action is back, so a second ends the process unless the handler
    // registers itself again. Windows runs a SIGINT handler on a thread of its own.
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
}

}  // namespace OrvCam::System
