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

// The East Asian Wide and Fullwidth blocks (Hangul, CJK, Kana, fullwidth forms).
bool IsWide(std::uint32_t code) {
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF && code != 0x303F) ||
           (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
           (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
}

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when the byte there
// begins none (a stray continuation, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8SequenceAt(const std::string& text, std::size_t at, std::uint32_t& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte & 0x3F);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= kSmallest[length] && code < 0x110000 && (code < 0xD800 || code > 0xDFFF);
    return valid ? length : 0;
}

bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

void AppendHexByte(std::string& out, std::uint32_t value) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

void AppendEscaped(std::string& out, std::uint32_t value) {
    out += "\\x";
    AppendHexByte(out, value);
}

}  // namespace

std::string Printable(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8SequenceAt(utf8, at, code);
        if (length == 0) {
            AppendEscaped(out, static_cast<unsigned char>(utf8[at]));
            ++at;
            continue;
        }
        if (IsControl(code))
            AppendEscaped(out, code);
        else
            out.append(utf8, at, length);
        at += length;
    }
    return out;
}

std::string JsonText(const nlohmann::json& document) {
    const std::string dumped = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t at = 0; at < dumped.size(); ++at) {
        const auto byte = static_cast<unsigned char>(dumped[at]);
        // The dump is valid UTF-8: 0xC2 begins a sequence, U+0080 to U+009F when 0x80 to 0x9F follows.
        const bool c1 = byte == 0xC2 && at + 1 < dumped.size() && static_cast<unsigned char>(dumped[at + 1]) <= 0x9F;
        if (byte != 0x7F && !c1) {
            out += dumped[at];
            continue;
        }
        const std::uint32_t code = c1 ? static_cast<unsigned char>(dumped[++at]) : byte;
        out += "\\u00";
        AppendHexByte(out, code);
    }
    return out;
}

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

std::size_t DisplayWidth(const std::string& utf8) {
    std::size_t width = 0;
    std::uint32_t code = 0;
    int pending = 0;  // continuation bytes still to come
    for (const char character : utf8) {
        const auto byte = static_cast<unsigned char>(character);
        if (pending > 0 && (byte & 0xC0) == 0x80) {
            code = (code << 6) | (byte & 0x3F);
            if (--pending == 0) width += IsWide(code) ? 2 : 1;
            continue;
        }
        if (pending > 0) ++width;  // a sequence cut short shows as one replacement character
        pending = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        code = byte & (0x3F >> pending);
        if (pending == 0) ++width;
    }
    return width + (pending > 0 ? 1 : 0);
}

std::string PadRight(const std::string& utf8, std::size_t width) {
    const std::size_t current = DisplayWidth(utf8);
    return current >= width ? utf8 : utf8 + std::string(width - current, ' ');
}

}  // namespace OrvCam
