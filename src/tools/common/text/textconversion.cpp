// Portable text conversions; no operating-system code.
#include "tools/common/text/textconversion.h"

#include "platform/unicode.h"

namespace Orvane::Text {
namespace {

// Each conversion walks its input once from front to back and builds a new string, and malformed
// UTF-8 or UTF-16 input is replaced, not reported, so a caller gets no error to check. One wchar_t
// stands for one whole code point, which needs a 32-bit wchar_t for characters above U+FFFF.
constexpr char32_t kReplacement = 0xFFFD;

// A wide character is a scalar value where wchar_t has 32 bits, a UTF-16 unit where it has 16
// (Windows).
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendWide(std::wstring& out, char32_t codePoint) {
    if constexpr (kWideIsUtf16) {
        std::u16string units;
        Unicode::AppendUtf16(units, codePoint);
        for (const char16_t unit : units) out.push_back(static_cast<wchar_t>(unit));
    } else {
        out.push_back(static_cast<wchar_t>(codePoint));
    }
}

// The value at wide[i], moving i past it: a surrogate pair of a 16-bit wide text is one value;
// any other unit is taken as it is (the encoders make U+FFFD of a lone surrogate).
char32_t NextCodePoint(std::wstring_view wide, std::size_t& i) {
    const auto unit = static_cast<char32_t>(wide[i++]);
    if (kWideIsUtf16 && IsHighSurrogate(unit) && i < wide.size() && IsLowSurrogate(static_cast<char32_t>(wide[i])))
        return 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(wide[i++]) - 0xDC00);
    return unit;
}

}  // namespace

std::wstring Widen(std::string_view narrow) {
    std::wstring wide;
    wide.reserve(narrow.size());
    for (std::size_t i = 0; i < narrow.size();) {
        char32_t cp = 0;
        if (Unicode::DecodeUtf8(narrow, i, cp)) {
            AppendWide(wide, cp);
        } else {
            wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(narrow[i])));
            ++i;
        }
    }
    return wide;
}

std::wstring Widen(const char* narrow) { return narrow ? Widen(std::string_view(narrow)) : std::wstring(); }

std::string NarrowUtf8(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size();) Unicode::AppendUtf8(out, NextCodePoint(wide, i));
    return out;
}

std::u16string ToUtf16(std::wstring_view wide) {
    std::u16string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size();) Unicode::AppendUtf16(out, NextCodePoint(wide, i));
    return out;
}

std::wstring FromUtf16(std::u16string_view utf16) {
    std::wstring out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            AppendWide(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendWide(out, kReplacement);
        } else {
            AppendWide(out, unit);
        }
    }
    return out;
}

}  // namespace Orvane::Text
