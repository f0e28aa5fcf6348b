// UTF-8 texts and the UTF-16 of the system's wide calls, for the Windows forms of the tests.
#pragma once

#if defined(_WIN32)
#include <windows.h>

#include <cstddef>
#include <string>

namespace OrvTest {

inline std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                             wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

inline std::string Narrow(const wchar_t* text, std::size_t length) {
    if (length == 0) return {};
    std::string narrow(length * 3, '\0');
    narrow.resize(static_cast<std::size_t>(WideCharToMultiByte(
        CP_UTF8, 0, text, static_cast<int>(length), narrow.data(), static_cast<int>(narrow.size()), nullptr, nullptr)));
    return narrow;
}

inline std::string Narrow(const std::wstring& text) { return Narrow(text.data(), text.size()); }

}  // namespace OrvTest
#endif
