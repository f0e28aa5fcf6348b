// Linux form of the system message tables: the strerror text of the errno that a Win32
// error number maps to. Other facilities have no texts here.
#include "platform/systemmessage.h"

#include <cstring>

#include "platform/win32errors.h"

namespace Orvane::Platform {

std::string SystemMessageText(std::uint32_t code) {
    std::uint32_t win32Error = code;
    if ((code & 0xFFFF0000U) == 0x80070000U)
        win32Error = code & 0xFFFFU;
    else if (code > 0xFFFFU)
        return {};
    const int errnoValue = ErrnoFromWin32Error(win32Error);
    if (errnoValue == 0) return {};
    char buffer[256] = {};
    // The GNU form returns a pointer that may or may not be the buffer.
    const char* text = strerror_r(errnoValue, buffer, sizeof buffer);
    return text ? std::string(text) : std::string();
}

}  // namespace Orvane::Platform
