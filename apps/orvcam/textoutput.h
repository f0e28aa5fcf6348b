// Text conversions for output: the library's wide texts and narrow device texts as UTF-8.
#pragma once

#include <string>

namespace OrvCam {

std::string ToUtf8(const std::wstring& text);

// The library's narrow device texts hold one byte per UTF-16 code unit (its low 8 bits), that
// is Latin-1 for the characters a device name can carry.
std::string Latin1ToUtf8(const std::string& text);

// The columns a UTF-8 text takes on a terminal: one per character, two for the wide East Asian
// ones, so that tables line up with names such as "Kamera ä" or "相机".
std::size_t DisplayWidth(const std::string& utf8);

// The text followed by spaces up to the display width (longer texts stay as they are).
std::string PadRight(const std::string& utf8, std::size_t width);

}  // namespace OrvCam
