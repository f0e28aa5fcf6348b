#include "filewriting.h"

#include <cerrno>
#include <utility>

namespace OrvCam {

std::string SystemReason(int error) { return std::generic_category().message(error); }

File OpenForWriting(const std::filesystem::path& path, const std::string& name) {
    errno = 0;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) throw CommandFailed("cannot create " + name + ": " + SystemReason(errno));
    return file;
}

void FinishWriting(File file, const std::string& name) {
    const bool writeFailed = std::ferror(file.get()) != 0;
    int error = writeFailed ? errno : 0;
    const bool closeFailed = std::fclose(file.release()) != 0;
    if (closeFailed && error == 0) error = errno;
    if ((writeFailed || closeFailed) && error == 0) error = EIO;
    if (error != 0) throw CommandFailed("cannot write " + name + ": " + SystemReason(error));
}

void WriteBytes(const std::filesystem::path& path, const std::string& name, const void* bytes, std::size_t size) {
    File out = OpenForWriting(path, name);
    errno = 0;
    std::fwrite(bytes, 1, size, out.get());
    FinishWriting(std::move(out), name);
}

}  // namespace OrvCam
