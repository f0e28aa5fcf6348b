// Linux form of the runtime's operating-system calls.
#include "runtime/os/os.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "runtime/os/boundedread.h"

namespace OrvSdk::Os {
namespace {

// The descriptor of a file being read, closed however the read ends.
struct OpenFile {
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    ~OpenFile() {
        if (fd >= 0) close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    const int fd;
};

FileRead Failed() {
    FileRead result;
    result.error = std::generic_category().message(errno);
    return result;
}

FileRead Outcome(FileRead::Outcome outcome) {
    FileRead result;
    result.outcome = outcome;
    return result;
}

}  // namespace

std::byte* AllocateBufferMemory(std::size_t alignment, std::size_t size) {
    void* memory = nullptr;
    if (posix_memalign(&memory, alignment, size) != 0) return nullptr;
    return static_cast<std::byte*>(memory);
}

void AdviseHugePages(std::byte* memory, std::size_t size) { madvise(memory, size, MADV_HUGEPAGE); }

FileRead ReadRegularFile(const std::string& path, std::uint64_t limit) {
    // Non-blocking, so that a FIFO is refused rather than waited on.
    const OpenFile file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return Failed();
    struct stat status {};
    if (fstat(file.fd, &status) != 0) return Failed();
    if (S_ISDIR(status.st_mode)) return Outcome(FileRead::Outcome::Folder);
    // A device or a pipe may never end (/dev/zero).
    if (!S_ISREG(status.st_mode)) return Outcome(FileRead::Outcome::NotRegular);
    const auto readSome = [&file](char* into, std::size_t room) -> std::optional<std::size_t> {
        for (;;) {
            const ssize_t count = read(file.fd, into, room);
            if (count >= 0) return static_cast<std::size_t>(count);
            if (errno != EINTR) return std::nullopt;
        }
    };
    return ReadWithin(static_cast<std::uint64_t>(status.st_size), limit, readSome, Failed);
}

}  // namespace OrvSdk::Os
