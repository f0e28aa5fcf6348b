// Writing files so that a failure names the system's reason and a file under its final name is
// always complete: the pieces the image writer and the settings file share.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "errors.h"

namespace OrvCam {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemReason(int error);

// CommandFailed "cannot create NAME: reason" when the file cannot be opened; `name` is what
// messages call it (the final name while a temporary one is written).
File OpenForWriting(const std::filesystem::path& path, const std::string& name);

// Closes the file; CommandFailed with the reason of the first failed write, or of the flush at
// the close (a full disk often shows only there).
void FinishWriting(File file, const std::string& name);

void WriteBytes(const std::filesystem::path& path, const std::string& name, const void* bytes, std::size_t size);

// What becomes of a file that already has the final name.
enum class ExistingFile { Replace, Keep };

// Gives the complete temporary file its final name. With ExistingFile::Keep a file that has the
// name (even one made a moment ago by another program) is never replaced: CommandFailed then.
void Publish(const std::filesystem::path& temporary, const std::filesystem::path& file, ExistingFile existing);

// A hidden name beside `file` that no other writer uses at the same time, in this process or
// another (".NAME.PID-N.part"), so two programs writing one file never share a temporary one.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);

// Writes through `write(temporary path, final name for messages)` under a temporary name in
// the same folder, then gives it the final name (see Publish); on any failure the temporary
// file is removed.
template <typename Write>
void WriteAtomically(const std::filesystem::path& file, Write write, ExistingFile existing = ExistingFile::Replace) {
    const std::filesystem::path temporary = TemporaryPathFor(file);
    try {
        write(temporary, file.string());
        Publish(temporary, file, existing);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

}  // namespace OrvCam
