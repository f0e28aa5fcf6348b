// The runtime's few operating-system calls, one form per system (posix.cpp, win32.cpp): the
// memory of grab buffers and the reading of a description file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace OrvSdk::Os {

// Memory that std::free releases, aligned as asked where the system's allocator can (Windows:
// the allocator's own alignment); null when there is none left.
std::byte* AllocateBufferMemory(std::size_t alignment, std::size_t size);
// Asks for huge pages behind the memory; advice only, nothing where the system has none.
void AdviseHugePages(std::byte* memory, std::size_t size);

struct FileRead {
    enum class Outcome { Read, Failed, Folder, NotRegular, TooLarge } outcome = Outcome::Failed;
    std::string text;   // Read: the whole file
    std::string error;  // Failed: the system's text of why
};
// A regular file of at most limit bytes, read whole without blocking on a pipe or device.
// A file that grows past the limit while it is read is TooLarge too.
FileRead ReadRegularFile(const std::string& path, std::uint64_t limit);

}  // namespace OrvSdk::Os
