/*
 * Opens, writes and closes files with the C library and reports failures as CommandFailed with the
 * system's reason. That reason comes from errno, so it is cleared before an operation and copied
 * before another call can change it. A caller writes to a temporary path, finishes that file, and
 * only then publishes it under the final name.
 */
#include "filewriting.h"

#include "system/system.h"

#include <atomic>
#include <cerrno>
#include <utility>

namespace OrvCam {

std::string SystemReason(int error) { return std::generic_category().message(error); }

File OpenForWriting(const std::filesystem::path& path, const std::string& name) {
    errno = 0;
    File file(System::OpenFile(path, "wb"));
    if (!file) throw CommandFailed("cannot create " + name + ": " + SystemReason(errno));
    return file;
}

void FinishWriting(File file, const std::string& name) {
    // The error flag and errno must be read before the close, which destroys the stream and may
    // set errno anew.
    const bool writeFailed = std::ferror(file.get()) != 0;
    int error = writeFailed ? errno : 0;
    // release gives up ownership, so FileCloser does not close the file a second time.
    const bool closeFailed = std::fclose(file.release()) != 0;
    if (closeFailed && error == 0) error = errno;
    // A failure that left no errno still has to be reported, so it becomes a general input/output
    // error.
    if ((writeFailed || closeFailed) && error == 0) error = EIO;
    if (error != 0) throw CommandFailed("cannot write " + name + ": " + SystemReason(error));
}

void WriteBytes(const std::filesystem::path& path, const std::string& name, const void* bytes, std::size_t size) {
    File out = OpenForWriting(path, name);
    errno = 0;
    // The count is not checked here: a short write sets the stream's error flag, which
    // FinishWriting reads.
    std::fwrite(bytes, 1, size, out.get());
    FinishWriting(std::move(out), name);
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& file) {
    static std::atomic<unsigned long> next{0};
    // The process number separates programs and the counter separates calls within one: "a.png" in
    // process 12 gives ".a.png.12-0.part" first, then ".a.png.12-1.part".
    const std::string unique = std::to_string(System::ProcessId()) + "-" + std::to_string(next++);
    return file.parent_path() / ("." + file.filename().string() + "." + unique + ".part");
}

void Publish(const std::filesystem::path& temporary, const std::filesystem::path& file, ExistingFile existing) {
    // Always throws, so the code after a call to it runs only when its condition was false.
    const auto fail = [&](const std::string& reason) {
        throw CommandFailed("cannot rename " + temporary.string() + " to " + file.string() + ": " + reason);
    };
    if (existing == ExistingFile::Keep) {
        int error = 0;
        const System::Publication publication = System::PublishWithoutReplacing(temporary, file, error);
        if (publication == System::Publication::Published) return;
        if (publication == System::Publication::Exists)
            fail(file.string() + " exists (made while the file was written); nothing was replaced");
        if (publication == System::Publication::Failed) fail(SystemReason(error));
        // A file system without hard links (FAT): only the check before the rename is left.
        if (std::filesystem::exists(file)) fail(file.string() + " exists; nothing was replaced");
    }
    std::error_code error;
    // rename replaces an existing file, which is what ExistingFile::Replace asks for.
    std::filesystem::rename(temporary, file, error);
    if (error) fail(error.message());
}

}  // namespace OrvCam
