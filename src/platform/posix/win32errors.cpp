// The one table of Win32 error numbers, the errno values they stand for and their texts.
#include "platform/win32errors.h"

#include <cerrno>
#include <cstring>

namespace Orvane::Platform {
namespace {

struct Win32ErrorRow {
    std::uint32_t error;
    int errnoValues[3];  // the errno values reported as this number, 0 after the last
    // The system's text for the number in words of our own; null where the strerror text of
    // the first errno value says the same.
    const char* text;
};

// Every number the platform layer reports has a row. An errno value appears once at most.
constexpr Win32ErrorRow kWin32Errors[] = {
    {kErrorFileNotFound, {ENOENT}, nullptr},
    {kErrorPathNotFound, {ENOTDIR}, "The system cannot find the path specified."},
    {kErrorTooManyOpenFiles, {EMFILE, ENFILE}, nullptr},
    // Opening a folder as a file is refused with access denied there too.
    {kErrorAccessDenied, {EACCES, EPERM, EISDIR}, nullptr},
    {kErrorInvalidHandle, {EBADF}, "The handle is invalid."},
    {kErrorNotEnoughMemory, {ENOMEM}, nullptr},
    {kErrorInvalidData, {}, "The data is invalid."},
    {kErrorOutOfMemory, {}, "There is not enough memory to complete this operation."},
    {kErrorWriteProtect, {EROFS}, nullptr},
    {kErrorBadLength, {}, "The length given with the request is incorrect."},
    {kErrorNotSupported, {ENOSYS, ENOTSUP}, "The request is not supported."},
    {kErrorFileExists, {}, "The file exists."},
    {kErrorInvalidParameter, {EINVAL}, nullptr},
    {kErrorBrokenPipe, {EPIPE}, nullptr},
    {kErrorDiskFull, {ENOSPC}, nullptr},
    {kErrorInsufficientBuffer, {ERANGE}, "The data area passed to the call is too small."},
    {kErrorInvalidName, {EILSEQ}, "The filename, directory name, or volume label syntax is incorrect."},
    {kErrorModNotFound, {}, "The module could not be found."},
    {kErrorProcNotFound, {}, "The procedure could not be found in the module."},
    {kErrorDirNotEmpty, {ENOTEMPTY}, nullptr},
    {kErrorBusy, {EBUSY}, nullptr},
    {kErrorAlreadyExists, {EEXIST}, nullptr},
    {kErrorEnvVarNotFound, {}, "The environment variable that is needed is not set."},
    {kErrorFilenameExcedRange, {ENAMETOOLONG}, nullptr},
    {kErrorMoreData, {}, "More data is available."},
    {kErrorNoMoreItems, {}, "No more data is available."},
    {kErrorInternalError, {}, "An internal error occurred."},
    {kErrorTimeout, {ETIMEDOUT}, nullptr},
};

constexpr bool EveryRowHasAText() {
    for (const Win32ErrorRow& row : kWin32Errors)
        if (row.text == nullptr && row.errnoValues[0] == 0) return false;
    return true;
}
static_assert(EveryRowHasAText(), "a row without a text of its own needs an errno value whose text it takes");

const Win32ErrorRow* FindRow(std::uint32_t error) {
    for (const Win32ErrorRow& row : kWin32Errors)
        if (row.error == error) return &row;
    return nullptr;
}

std::string ErrnoText(int errnoValue) {
    char buffer[256] = {};
    // The GNU form returns a pointer that may or may not be the buffer.
    const char* text = strerror_r(errnoValue, buffer, sizeof buffer);
    return text ? std::string(text) : std::string();
}

}  // namespace

std::uint32_t Win32ErrorFromErrno(int errnoValue) noexcept {
    if (errnoValue == 0) return kErrorSuccess;
    for (const Win32ErrorRow& row : kWin32Errors)
        for (const int value : row.errnoValues)
            if (value == errnoValue) return row.error;
    if (errnoValue < 1 || errnoValue > kLastCarriedErrno) return kErrorInternalError;
    return kErrorFromErrno + static_cast<std::uint32_t>(errnoValue);
}

std::uint32_t Win32ErrorFromSystemError(int systemError) noexcept { return Win32ErrorFromErrno(systemError); }

std::string Win32ErrorText(std::uint32_t error) {
    if (const Win32ErrorRow* row = FindRow(error))
        return row->text ? std::string(row->text) : ErrnoText(row->errnoValues[0]);
    const bool carriesErrno = error > kErrorFromErrno && error <= kErrorFromErrno + kLastCarriedErrno;
    return carriesErrno ? ErrnoText(static_cast<int>(error - kErrorFromErrno)) : std::string();
}

}  // namespace Orvane::Platform
