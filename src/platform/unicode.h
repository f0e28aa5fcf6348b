// UTF-8 coding steps shared by the platform layer and the text services above it. Portable:
// no operating-system code may live here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvane::Unicode {

// Decodes the UTF-8 sequence at text[i] and moves i past it; false (i unchanged) when the
// bytes there are no valid, shortest-form sequence of a scalar value.
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& codePoint) noexcept;

// Append a scalar value; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
void AppendUtf16(std::u16string& out, char32_t codePoint);

}  // namespace Orvane::Unicode
