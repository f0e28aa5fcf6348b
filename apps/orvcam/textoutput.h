// Text conversions for output: the library's wide texts as UTF-8, and how wide a text shows.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace OrvCam {

std::string ToUtf8(const std::wstring& text);

// The columns a UTF-8 text takes on a terminal: one per character, two for the wide East Asian
// ones, so that tables line up with names such as "Kamera ä" or "相机".
std::size_t DisplayWidth(const std::string& utf8);

// The text as it may reach a terminal: each control character (C0 including CR, LF and TAB,
// DEL, and C1 U+0080 to U+009F) and each byte that is no part of valid UTF-8 as \xHH, its
// value in two lowercase hex digits; everything else as it is. For every text that comes from
// a device, a file or the library: such a text cannot move the cursor, clear the screen or
// begin a line of its own. Backslashes stay as they are, so that escaping twice changes
// nothing.
std::string Printable(const std::string& utf8);

// The document as --json prints it: indented by two, a text that is no UTF-8 with U+FFFD in
// its place, and DEL and the C1 controls escaped as \u007f to \u009f as well (JSON escapes
// only those below U+0020), so that no control character reaches the terminal.
std::string JsonText(const nlohmann::json& document);

// The text followed by spaces up to the display width (longer texts stay as they are).
std::string PadRight(const std::string& utf8, std::size_t width);

}  // namespace OrvCam
