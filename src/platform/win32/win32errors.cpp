// Windows form of the error numbers: the system's errors are Win32 numbers already, their texts
// the system's (systemmessage.cpp); errno values of the C run-time map as on Linux.
#include "platform/win32errors.h"

#include <cerrno>

#include "platform/systemmessage.h"

namespace Orvane::Platform {
namespace {

struct ErrnoRow {
    int errnoValue;
    std::uint32_t error;
};

// The C run-time's errno values that a Win32 number stands for.
constexpr ErrnoRow kErrnoErrors[] = {
    {ENOENT, kErrorFileNotFound},
    {ENOTDIR, kErrorPathNotFound},
    {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EISDIR, kErrorAccessDenied},
    {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorNotEnoughMemory},
    {EROFS, kErrorWriteProtect},
    {ENOSYS, kErrorNotSupported},
    {ENOTSUP, kErrorNotSupported},
    {EINVAL, kErrorInvalidParameter},
    {EPIPE, kErrorBrokenPipe},
    {ENOSPC, kErrorDiskFull},
    {ERANGE, kErrorInsufficientBuffer},
    {EILSEQ, kErrorInvalidName},
    {ENOTEMPTY, kErrorDirNotEmpty},
    {EBUSY, kErrorBusy},
    {EEXIST, kErrorAlreadyExists},
    {ENAMETOOLONG, kErrorFilenameExcedRange},
    {ETIMEDOUT, kErrorTimeout},
};

}  // namespace

std::uint32_t Win32ErrorFromErrno(int errnoValue) noexcept {
    if (errnoValue == 0) return kErrorSuccess;
    for (const ErrnoRow& row : kErrnoErrors)
        if (row.errnoValue == errnoValue) return row.error;
    if (errnoValue < 1 || errnoValue > kLastCarriedErrno) return kErrorInternalError;
    return kErrorFromErrno + static_cast<std::uint32_t>(errnoValue);
}

std::uint32_t Win32ErrorFromSystemError(int systemError) noexcept { return static_cast<std::uint32_t>(systemError); }

std::string Win32ErrorText(std::uint32_t error) {
    std::string text = SystemMessageText(error);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace Orvane::Platform
