// Text conversions for output: the library's wide texts and narrow device texts as UTF-8.
#pragma once

#include <string>

namespace OrvCam {

std::string ToUtf8(const std::wstring& text);

// The library's narrow device texts hold one byte per UTF-16 code unit (its low 8 bits), that
// is Latin-1 for the characters a device name can carry.
std::string Latin1ToUtf8(const std::string& text);

}  // namespace OrvCam
