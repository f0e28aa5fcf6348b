// Conversions between the library's text forms: narrow UTF-8, wide (std::wstring) and the
// UTF-16 code units that string tables and the device-information narrowing count in.
#pragma once

#include <string>
#include <string_view>

namespace Orvane::Text {

// UTF-8 to wide; a byte that does not start a valid UTF-8 sequence is taken as Latin-1.
std::wstring Widen(std::string_view narrow);
// A null text is empty.
std::wstring Widen(const char* narrow);
std::string NarrowUtf8(std::wstring_view wide);

std::u16string ToUtf16(std::wstring_view wide);
// Unpaired surrogates become U+FFFD.
std::wstring FromUtf16(std::u16string_view utf16);

}  // namespace Orvane::Text
