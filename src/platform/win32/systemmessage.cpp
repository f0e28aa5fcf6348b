// Windows form of the system message tables: the system's own texts, in the user's language;
// an errno that the platform carries in a number of its own (win32errors.h) has the run-time's.
#include "platform/systemmessage.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/widetext.h"
#include "platform/win32errors.h"

namespace Orvane::Platform {

std::string SystemMessageText(std::uint32_t code) {
    const std::uint32_t error = (code & 0xFFFF0000U) == 0x80070000U ? code & 0xFFFFU : code;
    if (error > kErrorFromErrno && error <= kErrorFromErrno + kLastCarriedErrno) {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): the run-time keeps its buffer per thread
        return std::strerror(static_cast<int>(error - kErrorFromErrno));
    }
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);  // the API's documented cast
    if (length == 0 || buffer == nullptr) return {};
    std::string text = Win32::NarrowToUtf8(buffer, length);
    LocalFree(buffer);
    return text;
}

}  // namespace Orvane::Platform
