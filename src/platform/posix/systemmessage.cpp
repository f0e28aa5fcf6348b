// Linux form of the system message tables: the texts of the Win32 error numbers, from the
// platform's one table of them. Other facilities have no texts here.
#include "platform/systemmessage.h"

#include "platform/win32errors.h"

namespace Orvane::Platform {

std::string SystemMessageText(std::uint32_t code) {
    if ((code & 0xFFFF0000U) == 0x80070000U) return Win32ErrorText(code & 0xFFFFU);
    if (code > 0xFFFFU) return {};
    return Win32ErrorText(code);
}

}  // namespace Orvane::Platform
