// The one table between errno values and the Win32 error numbers of the platform layer.
#include "platform/win32errors.h"

#include <cerrno>
#include <iterator>

namespace Orvane::Platform {
namespace {

struct ErrnoRow {
    int errnoValue;
    std::uint32_t win32Error;
};

// First row wins in both directions.
constexpr ErrnoRow kErrnoTable[] = {
    {ENOENT, kErrorFileNotFound},
    {ENOTDIR, kErrorPathNotFound},
    {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorNotEnoughMemory},
    {EROFS, kErrorWriteProtect},
    {ENOSYS, kErrorNotSupported},
    {ENOTSUP, kErrorNotSupported},
    {EEXIST, kErrorAlreadyExists},
    {EINVAL, kErrorInvalidParameter},
    {EPIPE, kErrorBrokenPipe},
    {ENOSPC, kErrorDiskFull},
    {ERANGE, kErrorInsufficientBuffer},
    {EILSEQ, kErrorInvalidName},
    {ENOTEMPTY, kErrorDirNotEmpty},
    {EBUSY, kErrorBusy},
    {ENAMETOOLONG, kErrorFilenameExcedRange},
    {ETIMEDOUT, kErrorTimeout},
    {EISDIR, kErrorAccessDenied},
};

}  // namespace

std::uint32_t Win32ErrorFromErrno(int errnoValue) noexcept {
    if (errnoValue == 0) return kErrorSuccess;
    for (const ErrnoRow& row : kErrnoTable)
        if (row.errnoValue == errnoValue) return row.win32Error;
    return kErrorInvalidFunction;
}

int ErrnoFromWin32Error(std::uint32_t error) noexcept {
    for (const ErrnoRow& row : kErrnoTable)
        if (row.win32Error == error) return row.errnoValue;
    return 0;
}

}  // namespace Orvane::Platform
