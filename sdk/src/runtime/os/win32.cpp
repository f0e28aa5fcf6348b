// Windows form of the runtime's operating-system calls.
#include "runtime/os/os.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "runtime/os/boundedread.h"

namespace OrvSdk::Os {
namespace {

// A file being read, closed however the read ends.
struct OpenFile {
    explicit OpenFile(HANDLE opened) : handle(opened) {}
    ~OpenFile() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    const HANDLE handle;
};

FileRead Failed() {
    FileRead result;
    result.error = std::system_category().message(static_cast<int>(GetLastError()));
    return result;
}

FileRead Outcome(FileRead::Outcome outcome) {
    FileRead result;
    result.outcome = outcome;
    return result;
}

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

// std::free must release the memory, so it is the allocator's; its alignment suffices for
// every pixel format, page alignment only speeds copies up.
std::byte* AllocateBufferMemory(std::size_t, std::size_t size) { return static_cast<std::byte*>(std::malloc(size)); }

void AdviseHugePages(std::byte*, std::size_t) {}

FileRead ReadRegularFile(const std::string& path, std::uint64_t limit) {
    // Backup semantics open a folder too, so that it is told apart.
    const OpenFile file(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE) return Failed();
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.handle, &information)) {
        // Pipes and devices have no file information.
        return GetFileType(file.handle) == FILE_TYPE_DISK ? Failed() : Outcome(FileRead::Outcome::NotRegular);
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Outcome(FileRead::Outcome::Folder);
    if (GetFileType(file.handle) != FILE_TYPE_DISK) return Outcome(FileRead::Outcome::NotRegular);
    const std::uint64_t size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    const auto readSome = [&file](char* into, std::size_t room) -> std::optional<std::size_t> {
        DWORD count = 0;
        if (!ReadFile(file.handle, into, static_cast<DWORD>(std::min<std::size_t>(room, MAXDWORD)), &count, nullptr))
            return std::nullopt;
        return count;
    };
    return ReadWithin(size, limit, readSome, Failed);
}

}  // namespace OrvSdk::Os
