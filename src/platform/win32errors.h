// The Win32 error numbers that leave the platform layer, and the errno mapping behind them.
// Codes and texts of the module exception are the same on every platform because every
// platform reports its failures as these numbers.
#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Platform {

inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorTooManyOpenFiles = 4;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorNotEnoughMemory = 8;
inline constexpr std::uint32_t kErrorInvalidData = 13;
inline constexpr std::uint32_t kErrorOutOfMemory = 14;
inline constexpr std::uint32_t kErrorBadLength = 24;
inline constexpr std::uint32_t kErrorWriteProtect = 19;
inline constexpr std::uint32_t kErrorNotSupported = 50;
inline constexpr std::uint32_t kErrorFileExists = 80;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorBrokenPipe = 109;
inline constexpr std::uint32_t kErrorDiskFull = 112;
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorInvalidName = 123;
inline constexpr std::uint32_t kErrorModNotFound = 126;
inline constexpr std::uint32_t kErrorProcNotFound = 127;
inline constexpr std::uint32_t kErrorDirNotEmpty = 145;
inline constexpr std::uint32_t kErrorBusy = 170;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kErrorEnvVarNotFound = 203;
inline constexpr std::uint32_t kErrorFilenameExcedRange = 206;
inline constexpr std::uint32_t kErrorMoreData = 234;
inline constexpr std::uint32_t kErrorNoMoreItems = 259;
inline constexpr std::uint32_t kErrorInternalError = 1359;
inline constexpr std::uint32_t kErrorTimeout = 1460;

// An errno value that no Win32 number stands for keeps a number of its own: errno n (1 to
// 4095, every value the kernel reports) is carried as kErrorFromErrno + n. The block lies
// above every number the system itself uses and within 16 bits, so the HRESULT 0x8007E000 | n
// keeps it, and its text is the errno's own.
inline constexpr std::uint32_t kErrorFromErrno = 0xE000;
inline constexpr int kLastCarriedErrno = 0xFFF;

// The Win32 number of an errno value, from the one table of numbers, errno values and texts;
// an errno without a row is carried as above. 0 gives kErrorSuccess; a value outside 1 to
// 4095, which the system never reports, gives kErrorInternalError.
std::uint32_t Win32ErrorFromErrno(int errnoValue) noexcept;
// The same for the system's own error numbers (the system category of error codes), which
// on this platform are errno values too.
std::uint32_t Win32ErrorFromSystemError(int systemError) noexcept;

// The UTF-8 text of a Win32 number, in the words of the system's own text for it: the text
// of its row, or, where the strerror text of the row's errno says the same, that text (in the
// user's language, as the system gives its texts). A carried errno gives its strerror text.
// Empty for a number without a text.
std::string Win32ErrorText(std::uint32_t error);

}  // namespace Orvane::Platform
