// The Win32 numbers the platform layer reports: the errno values behind them and their texts.
#include "platform/win32errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/systemmessage.h"

namespace {

using namespace Orvane::Platform;

// Each number with every errno value reported as it and the text it reads; where the
// strerror text of the errno says what the system's text says, it is that text.
TEST(Win32ErrorsTest, EveryNumberHasItsErrnoValuesAndAText) {
    // An empty errnoValues list marks a number that this table ties to no errno, so for such a row
    // the inner loop runs zero times and just the texts are checked.
    struct Row {
        std::uint32_t error;
        std::vector<int> errnoValues;
        const char* text;
    };
    // EEXIST belongs to kErrorAlreadyExists; the similar kErrorFileExists has no errno and a
    // different text, "The file exists." against "File exists". Keep the two rows apart when
    // changing either.
    const std::vector<Row> rows = {
        {kErrorFileNotFound, {ENOENT}, "No such file or directory"},
        {kErrorPathNotFound, {ENOTDIR}, "The system cannot find the path specified."},
        {kErrorTooManyOpenFiles, {EMFILE, ENFILE}, "Too many open files"},
        {kErrorAccessDenied, {EACCES, EPERM, EISDIR}, "Permission denied"},
        {kErrorInvalidHandle, {EBADF}, "The handle is invalid."},
        {kErrorNotEnoughMemory, {ENOMEM}, "Cannot allocate memory"},
        {kErrorInvalidData, {}, "The data is invalid."},
        {kErrorOutOfMemory, {}, "There is not enough memory to complete this operation."},
        {kErrorWriteProtect, {EROFS}, "Read-only file system"},
        {kErrorBadLength, {}, "The length given with the request is incorrect."},
        {kErrorNotSupported, {ENOSYS, ENOTSUP}, "The request is not supported."},
        {kErrorFileExists, {}, "The file exists."},
        {kErrorInvalidParameter, {EINVAL}, "Invalid argument"},
        {kErrorBrokenPipe, {EPIPE}, "Broken pipe"},
        {kErrorDiskFull, {ENOSPC}, "No space left on device"},
        {kErrorInsufficientBuffer, {ERANGE}, "The data area passed to the call is too small."},
        {kErrorInvalidName, {EILSEQ}, "The filename, directory name, or volume label syntax is incorrect."},
        {kErrorModNotFound, {}, "The module could not be found."},
        {kErrorProcNotFound, {}, "The procedure could not be found in the module."},
        {kErrorDirNotEmpty, {ENOTEMPTY}, "Directory not empty"},
        {kErrorBusy, {EBUSY}, "Device or resource busy"},
        {kErrorAlreadyExists, {EEXIST}, "File exists"},
        {kErrorEnvVarNotFound, {}, "The environment variable that is needed is not set."},
        {kErrorFilenameExcedRange, {ENAMETOOLONG}, "File name too long"},
        {kErrorMoreData, {}, "More data is available."},
        {kErrorNoMoreItems, {}, "No more data is available."},
        {kErrorInternalError, {}, "An internal error occurred."},
        {kErrorTimeout, {ETIMEDOUT}, "Connection timed out"},
    };
    for (const Row& row : rows) {
        // Several errno values may share one number, so the number alone cannot give the errno
        // back: EACCES, EPERM and EISDIR all end as kErrorAccessDenied and read "Permission
        // denied".
        for (const int errnoValue : row.errnoValues)
            EXPECT_EQ(Win32ErrorFromErrno(errnoValue), row.error) << std::strerror(errnoValue);
        EXPECT_EQ(Win32ErrorText(row.error), row.text) << row.error;
        EXPECT_EQ(SystemMessageText(row.error), row.text) << row.error;
        // The same number wrapped as an HRESULT of the Win32 facility, where 2 becomes 0x80070002,
        // must read the same as the bare one.
        EXPECT_EQ(SystemMessageText(0x80070000U | row.error), row.text) << row.error;
    }
}

// An errno without a number of its own keeps a distinct one, and its own text comes back.
TEST(Win32ErrorsTest, ErrnoWithoutANumberOfItsOwnIsCarried) {
    // The set finds two errno values that collapse into one number: the second insert would then
    // return false.
    std::set<std::uint32_t> numbers;
    for (const int errnoValue : {EIO, EDQUOT, ELOOP, ENXIO, EXDEV, ESTALE, ENOTCONN}) {
        const std::uint32_t error = Win32ErrorFromErrno(errnoValue);
        // A carried number is the base plus the errno, so on Linux EIO, which is 5, becomes
        // kErrorFromErrno + 5.
        EXPECT_EQ(error, kErrorFromErrno + static_cast<std::uint32_t>(errnoValue)) << errnoValue;
        EXPECT_TRUE(numbers.insert(error).second) << errnoValue;
        EXPECT_EQ(SystemMessageText(0x80070000U | error), std::strerror(errnoValue)) << errnoValue;
        // For these values the system-error entry must agree with the errno entry.
        EXPECT_EQ(Win32ErrorFromSystemError(errnoValue), error) << errnoValue;
    }
    // The literal texts pin the wording itself, which the comparison with strerror above leaves
    // open. Joining with | equals the addition above only while the base has none of the errno's
    // bits set.
    EXPECT_EQ(SystemMessageText(0x80070000U | kErrorFromErrno | EIO), "Input/output error");
    EXPECT_EQ(SystemMessageText(0x80070000U | kErrorFromErrno | EDQUOT), "Disk quota exceeded");
}

// The carried range includes kLastCarriedErrno. One above it, like a negative value, falls back to
// kErrorInternalError, and zero stays success instead of becoming the bare base number.
TEST(Win32ErrorsTest, EdgesOfTheMapping) {
    EXPECT_EQ(Win32ErrorFromErrno(0), kErrorSuccess);
    EXPECT_EQ(Win32ErrorFromErrno(-1), kErrorInternalError);
    EXPECT_EQ(Win32ErrorFromErrno(kLastCarriedErrno + 1), kErrorInternalError);
    EXPECT_EQ(Win32ErrorFromErrno(kLastCarriedErrno), kErrorFromErrno + kLastCarriedErrno);
    // Numbers without a text: none of the table, the edges of the carried block, other facilities.
    for (const std::uint32_t code : {0U, 1U, 81U, 0xDFFFU, 0xE000U, 0xF000U, 0x80030002U, 0x80040005U, 0xC0000005U})
        EXPECT_EQ(SystemMessageText(code), "") << std::hex << code;
}

}  // namespace
