// Windows platform layer: UTF-8 to and from UTF-16 through the system's conversion.
#include "platform/win32/widetext.h"

#include <windows.h>

#include <climits>

namespace Orvane::Platform::Win32 {

std::wstring WidenUtf8(const std::string& text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string NarrowToUtf8(const wchar_t* text, std::size_t length) {
    if (length == 0 || length > INT_MAX) return {};
    const int size = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, size, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

std::string NarrowToUtf8(const std::wstring& text) { return NarrowToUtf8(text.data(), text.size()); }

}  // namespace Orvane::Platform::Win32
