// Portable text conversions; no operating-system code.
#include "tools/common/text/textconversion.h"

#include "platform/unicode.h"

namespace Orvane::Text {
namespace {

// Each conversion walks its input once from front to back and builds a new string, and malformed
// UTF-8 or UTF-16 input is replaced, not reported, so a caller gets no error to check. One wchar_t
// stands for one whole code point, which needs a 32-bit wchar_t for characters above U+FFFF.
constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::wstring Widen(std::string_view narrow) {
    std::wstring wide;
    wide.reserve(narrow.size());
    for (std::size_t i = 0; i < narrow.size();) {
        char32_t cp = 0;
        // The loop header has no step, so it relies on the decoder to move i past a valid sequence
        // and to leave it in place on failure.
        if (Unicode::DecodeUtf8(narrow, i, cp)) {
            wide.push_back(static_cast<wchar_t>(cp));
        } else {
            // Going through unsigned char keeps byte 0xE9 at U+00E9 where a signed char would be
            // sign-extended.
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
    for (const wchar_t ch : wide) Unicode::AppendUtf8(out, static_cast<char32_t>(ch));
    return out;
}

std::u16string ToUtf16(std::wstring_view wide) {
    std::u16string out;
    out.reserve(wide.size());
    for (const wchar_t ch : wide) Unicode::AppendUtf16(out, static_cast<char32_t>(ch));
    return out;
}

std::wstring FromUtf16(std::u16string_view utf16) {
    std::wstring out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            out.push_back(static_cast<wchar_t>(cp));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            out.push_back(static_cast<wchar_t>(kReplacement));
        } else {
            out.push_back(static_cast<wchar_t>(unit));
        }
    }
    return out;
}

}  // namespace Orvane::Text
