// Text conversions for output: the library's wide texts as UTF-8, and how wide a text shows.
#pragma once

#include <string>

namespace OrvCam {

std::string ToUtf8(const std::wstring& text);

// The columns a UTF-8 text takes on a terminal: one per character, two for the wide East Asian
// ones, so that tables line up with names such as "Kamera ä" or "相机".
std::size_t DisplayWidth(const std::string& utf8);

// The text followed by spaces up to the display width (longer texts stay as they are).
std::string PadRight(const std::string& utf8, std::size_t width);

}  // namespace OrvCam
