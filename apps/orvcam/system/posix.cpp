// Linux form of the tool's operating-system calls.
#include "system/system.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <net/if.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace OrvCam::System {
namespace {

struct Descriptor {
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    int fd;
};

FileRead Outcome(FileRead::Outcome outcome, int error = 0) {
    FileRead result;
    result.outcome = outcome;
    result.error = error;
    return result;
}

}  // namespace

std::string ModuleFolderOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
    const std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    return slash == std::string::npos ? "." : library.substr(0, slash);
}

bool IsAbsoluteFolder(const std::string& folder) { return !folder.empty() && folder[0] == '/'; }

bool IsStandardErrorATerminal() { return isatty(STDERR_FILENO) == 1; }

void SetEnvironmentVariable(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);  // NOLINT(concurrency-mt-unsafe): before the library starts threads
}

void ToUtc(std::time_t time, std::tm& utc) { gmtime_r(&time, &utc); }

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

bool IsIPv4Address(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool IsNetworkInterface(const std::string& name) { return if_nametoindex(name.c_str()) != 0; }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

FileRead ReadRegularFile(const std::filesystem::path& path, std::uint64_t limit) {
    // Non-blocking, so that a FIFO is refused rather than waited on.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return Outcome(FileRead::Outcome::OpenFailed, errno);
    struct stat status {};
    if (fstat(file.fd, &status) != 0) return Outcome(FileRead::Outcome::ReadFailed, errno);
    if (S_ISDIR(status.st_mode)) return Outcome(FileRead::Outcome::Folder);
    // A device or a pipe may never end (/dev/zero).
    if (!S_ISREG(status.st_mode)) return Outcome(FileRead::Outcome::NotRegular);
    if (static_cast<std::uint64_t>(status.st_size) > limit) return Outcome(FileRead::Outcome::TooLarge);
    // The file may grow while it is read: reading on up to one byte beyond the bound tells.
    FileRead result = Outcome(FileRead::Outcome::Read);
    result.text.assign(static_cast<std::size_t>(limit) + 1, '\0');
    std::size_t length = 0;
    while (length < result.text.size()) {
        const ssize_t count = read(file.fd, &result.text[length], result.text.size() - length);
        if (count == 0) break;
        if (count < 0 && errno != EINTR) return Outcome(FileRead::Outcome::ReadFailed, errno);
        if (count > 0) length += static_cast<std::size_t>(count);
    }
    if (length > limit) return Outcome(FileRead::Outcome::TooLarge);
    result.text.resize(length);
    return result;
}

Publication PublishWithoutReplacing(const std::filesystem::path& temporary, const std::filesystem::path& file,
                                    int& error) {
    // A second name is made only where none is: the check and the naming are one step.
    if (::link(temporary.c_str(), file.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return Publication::Published;
    }
    error = errno;
    if (error == EEXIST) return Publication::Exists;
    // A file system without hard links (FAT).
    if (error == EPERM || error == EOPNOTSUPP) return Publication::Unsupported;
    return Publication::Failed;
}

void OnInterruptionSignals(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // glibc's flag is an unsigned constant, the field an int.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace OrvCam::System
