#include "textoutput.h"

#include <cstdint>

namespace OrvCam {
namespace {

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

}  // namespace

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t character : text) {
        // wchar_t, not a char: the check mistakes its signedness for a char's.
        const auto code = static_cast<std::uint32_t>(character);  // NOLINT(bugprone-signed-char-misuse)
        // wchar_t is UTF-32 here: a lone surrogate or a value beyond Unicode cannot be encoded.
        const bool valid = code < 0x110000 && (code < 0xD800 || code > 0xDFFF);
        AppendUtf8(out, valid ? code : kReplacement);
    }
    return out;
}

std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char character : text) AppendUtf8(out, static_cast<unsigned char>(character));
    return out;
}

}  // namespace OrvCam
