// A small INI reader: only what an integer setting needs.
#include "tools/common/system/inifile.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "tools/common/text/textconversion.h"

namespace Orvane::Registry {
namespace {

// Looks up one integer setting by scanning the INI file from the top on each call, with nothing
// cached. ReadIniInt opens the file, FindValue tracks the current section and returns the text of
// the first matching key, and IniIntFromText converts that text. The default stands in for absent
// or empty values; text that is present but not numeric becomes 0.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\v' || ch == L'\f'; }

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

wchar_t FoldAscii(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch - L'A' + L'a') : ch; }

bool EqualIgnoringCase(std::wstring_view left, std::wstring_view right) {
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(),
                                                     [](wchar_t a, wchar_t b) { return FoldAscii(a) == FoldAscii(b); });
}

// Removes one pair of quotes and keeps the blanks inside it; a lone quote character is left as it
// is.
std::wstring_view Unquote(std::wstring_view value) {
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Accepts hex letters whatever the base, so the caller must also compare the result with its base.
int DigitValue(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    return -1;
}

// The value text of the first line of key in a section of that name.
std::optional<std::wstring> FindValue(std::istream& file, std::wstring_view section, std::wstring_view key) {
    std::string line;
    bool inSection = false;
    for (bool firstLine = true; std::getline(file, line); firstLine = false) {
        if (firstLine && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
            line.erase(0, kByteOrderMark.size());
        const std::wstring wide = Text::Widen(line);
        const std::wstring_view text = Trim(wide);
        // The file is opened in binary mode, so a CRLF line still ends in a carriage return; Trim
        // has removed it here, which makes such blank lines empty.
        if (text.empty() || text.front() == L';') continue;
        if (text.front() == L'[') {
            const std::size_t close = text.find(L']');
            // Set anew at each header, so a section that appears twice is searched in both places.
            // For "[ Locale ]" close is 9, and the 8 characters after the bracket trim to
            // "Locale"; without a closing bracket the rest of the line is the name.
            inSection =
                EqualIgnoringCase(Trim(text.substr(1, close == std::wstring_view::npos ? close : close - 1)), section);
            continue;
        }
        const std::size_t equals = text.find(L'=');
        // The result is copied into a string because the views point into wide, which ends with
        // this iteration.
        if (inSection && equals != std::wstring_view::npos && EqualIgnoringCase(Trim(text.substr(0, equals)), key))
            return std::wstring(Unquote(Trim(text.substr(equals + 1))));
    }
    return std::nullopt;
}

}  // namespace

std::int32_t ReadIniInt(const std::wstring& fileName, const std::wstring& section, const std::wstring& key,
                        std::int32_t defaultValue) {
    std::ifstream file(Text::NarrowUtf8(fileName), std::ios::binary);
    if (!file) return defaultValue;
    const std::optional<std::wstring> value = FindValue(file, section, key);
    // An empty first match gives the default even if a later line sets the same key.
    if (!value || value->empty()) return defaultValue;
    return IniIntFromText(*value);
}

std::int32_t IniIntFromText(std::wstring_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    std::uint32_t base = 10;
    if (text.size() >= 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint32_t number = 0;
    for (const wchar_t ch : text) {
        const int digit = DigitValue(ch);
        // Ends at the first foreign character: "12abc" gives 12, and "0x" without digits gives 0.
        if (digit < 0 || static_cast<std::uint32_t>(digit) >= base) break;
        // Unsigned arithmetic makes the overflow well defined: "4294967297" wraps to 1.
        number = number * base + static_cast<std::uint32_t>(digit);
    }
    // Negated while unsigned for the same reason; "-0x10" becomes 16, then -16.
    if (negative) number = 0U - number;
    return static_cast<std::int32_t>(number);
}

}  // namespace Orvane::Registry
