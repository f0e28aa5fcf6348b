// Windows platform layer: UTF-8 texts of the interface to and from the UTF-16 of the Win32 API.
#pragma once

#include <string>

namespace Orvane::Platform::Win32 {

// Invalid UTF-8 or unpaired surrogates become U+FFFD, as the system's own conversion does.
std::wstring WidenUtf8(const std::string& text);
std::string NarrowToUtf8(const std::wstring& text);
std::string NarrowToUtf8(const wchar_t* text, std::size_t length);

}  // namespace Orvane::Platform::Win32
