// Folder names of keys and the ".values" line syntax of the settings store.
#include "platform/posix/settingsformat.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "platform/settingsstore.h"
#include "platform/unicode.h"

namespace Orvane::Platform::SettingsFormat {
namespace {

using SettingsStore::kRegBinary;
using SettingsStore::kRegDword;
using SettingsStore::kRegSz;

// Converts key names to folder names and back, and a key's values to the text of its file and
// back. Both parsers are strict: a folder name must encode back to itself, and one bad line fails
// the whole file. Reading goes from ParseValuesFile through ParseLine to ParseData, which picks
// the form of the data by its prefix; writing goes from FormatValuesFile to AppendData, which
// falls back to hex bytes where a plainer form would lose something. No state is kept between
// calls.
constexpr char kEscape = '%';
constexpr const char* kHexDigits = "0123456789abcdef";

char FoldAscii(char ch) noexcept { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

int HexDigitValue(char ch) noexcept {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// 1 to maxDigits hex digits, the whole of text.
bool ParseHexNumber(std::string_view text, std::size_t maxDigits, std::uint32_t& number) {
    // An empty text is refused, so a missing number is an error and not zero. With at most 8
    // digits, as the callers here ask, the shifts below stay within 32 bits.
    if (text.empty() || text.size() > maxDigits) return false;
    number = 0;
    for (const char ch : text) {
        const int digit = HexDigitValue(ch);
        if (digit < 0) return false;
        number = (number << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool NeedsEscape(char ch, bool first) noexcept {
    // Where char is signed, the bytes of a UTF-8 sequence are negative and would count as below
    // 0x20 without this cast.
    const auto byte = static_cast<unsigned char>(ch);
    return ch == kEscape || byte < 0x20 || byte == 0x7F || (first && ch == '.');
}

// --- UTF-8 and UTF-16LE, strict: the file must say exactly what the value holds ---

void AppendUtf16Le(std::vector<std::uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// The bytes of a text value: UTF-16LE with its terminating zero.
bool TextValueFromUtf8(std::string_view text, std::vector<std::uint8_t>& data) {
    data.clear();
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        // The loop relies on DecodeUtf8 to move i. A zero character is refused because the
        // terminator added at the end must be the only one.
        if (!Unicode::DecodeUtf8(text, i, cp) || cp == 0) return false;
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
            // 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            AppendUtf16Le(data, 0xD800 + (cp >> 10));
            AppendUtf16Le(data, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUtf16Le(data, cp);
        }
    }
    AppendUtf16Le(data, 0);
    return true;
}

// The UTF-8 form of a text value that can be written as "text": well-formed UTF-16LE, one
// terminating zero at the end and none before it, no line break. Anything else is kept as hex.
bool PlainTextOfValue(const std::vector<std::uint8_t>& data, std::string& text) {
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    const std::size_t units = data.size() / 2 - 1;
    const auto unitAt = [&data](std::size_t k) -> char32_t {
        return char32_t{data[2 * k]} | char32_t{data[2 * k + 1]} << 8;
    };
    if (unitAt(units) != 0) return false;
    text.clear();
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t unit = unitAt(k);
        if (unit == 0 || unit == '\n' || unit == '\r' || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (k + 1 >= units) return false;
            const char32_t low = unitAt(k + 1);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            Unicode::AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            ++k;
        } else {
            Unicode::AppendUtf8(text, unit);
        }
    }
    return true;
}

// --- the value line: name=data, as .reg files write it ---

void AppendQuoted(std::string& line, std::string_view text) {
    line.push_back('"');
    for (const char ch : text) {
        if (ch == '\\' || ch == '"') line.push_back('\\');
        line.push_back(ch);
    }
    line.push_back('"');
}

// At text[pos] == '"': the unescaped text up to the closing quote; pos moves past it.
bool ParseQuoted(std::string_view text, std::size_t& pos, std::string& result) {
    if (pos >= text.size() || text[pos] != '"') return false;
    result.clear();
    for (++pos; pos < text.size(); ++pos) {
        char ch = text[pos];
        if (ch == '"') {
            ++pos;
            return true;
        }
        if (ch == '\\') {
            if (++pos >= text.size()) return false;
            ch = text[pos];
            if (ch != '\\' && ch != '"') return false;
        }
        result.push_back(ch);
    }
    return false;
}

void AppendHexBytes(std::string& line, const std::vector<std::uint8_t>& data) {
    for (std::size_t k = 0; k < data.size(); ++k) {
        if (k != 0) line.push_back(',');
        line.push_back(kHexDigits[data[k] >> 4]);
        line.push_back(kHexDigits[data[k] & 0xF]);
    }
}

bool ParseHexBytes(std::string_view text, std::vector<std::uint8_t>& data) {
    data.clear();
    // Nothing after the prefix means a value of zero bytes, as AppendHexBytes writes it. An empty
    // piece beside a comma still fails, in ParseHexNumber.
    if (text.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        std::uint32_t byte = 0;
        if (!ParseHexNumber(text.substr(start, comma - start), 2, byte)) return false;
        data.push_back(static_cast<std::uint8_t>(byte));
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

void AppendData(std::string& line, const StoredValue& value) {
    std::string text;
    if (value.type == kRegSz && PlainTextOfValue(value.data, text)) {
        AppendQuoted(line, text);
    } else if (value.type == kRegDword && value.data.size() == 4) {
        char number[16];
        std::snprintf(number, sizeof number, "dword:%08x",
                      static_cast<unsigned>(std::uint32_t{value.data[0]} | std::uint32_t{value.data[1]} << 8 |
                                            std::uint32_t{value.data[2]} << 16 | std::uint32_t{value.data[3]} << 24));
        line += number;
    } else {
        if (value.type == kRegBinary) {
            line += "hex:";
        } else {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
            line += prefix;
        }
        AppendHexBytes(line, value.data);
    }
}

bool ParseData(std::string_view text, StoredValue& value) {
    constexpr std::string_view kDword = "dword:";
    constexpr std::string_view kHex = "hex:";
    constexpr std::string_view kTypedHex = "hex(";
    if (!text.empty() && text[0] == '"') {
        std::size_t pos = 0;
        std::string utf8;
        value.type = kRegSz;
        return ParseQuoted(text, pos, utf8) && pos == text.size() && TextValueFromUtf8(utf8, value.data);
    }
    if (text.substr(0, kDword.size()) == kDword) {
        std::uint32_t number = 0;
        if (!ParseHexNumber(text.substr(kDword.size()), 8, number)) return false;
        value.type = kRegDword;
        value.data = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                      static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
        return true;
    }
    if (text.substr(0, kHex.size()) == kHex) {
        value.type = kRegBinary;
        return ParseHexBytes(text.substr(kHex.size()), value.data);
    }
    if (text.substr(0, kTypedHex.size()) == kTypedHex) {
        // In "hex(2):25,00" close is 5, so the type is the one digit from position 4 and the bytes
        // start at position 7.
        const std::size_t close = text.find("):", kTypedHex.size());
        if (close == std::string_view::npos) return false;
        return ParseHexNumber(text.substr(kTypedHex.size(), close - kTypedHex.size()), 8, value.type) &&
               ParseHexBytes(text.substr(close + 2), value.data);
    }
    return false;
}

bool ParseLine(std::string_view line, StoredValue& value) {
    std::size_t pos = 0;
    if (line.substr(0, 1) == "@") {
        value.name.clear();
        // An empty quoted name is refused, which leaves @ as the only spelling of the default
        // value. A name may hold '=', because ParseQuoted stops at the closing quote and not at
        // the sign.
        pos = 1;
    } else if (!ParseQuoted(line, pos, value.name) || value.name.empty() || !IsValidValueName(value.name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    return ParseData(line.substr(pos + 1), value);
}

// True for an empty line as well, which ParseValuesFile needs before it looks at line[0].
bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char ch) { return ch == ' ' || ch == '\t'; });
}

}  // namespace

bool EqualIgnoringCase(std::string_view left, std::string_view right) noexcept {
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(),
                                                     [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
}

bool LessIgnoringCase(std::string_view left, std::string_view right) noexcept {
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        // Compared as unsigned bytes, so that non-ASCII bytes sort after ASCII ones whether char
        // is signed or not.
        return static_cast<unsigned char>(FoldAscii(a)) < static_cast<unsigned char>(FoldAscii(b));
    });
}

bool IsValidKeyNameComponent(std::string_view component) noexcept {
    // The length 3 is given because a view made from the bare literal would stop at the zero byte
    // and not search for it.
    return !component.empty() && component != "." && component != ".." &&
           component.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsValidValueName(std::string_view name) noexcept {
    return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string FolderNameFromKeyName(std::string_view keyName) {
    std::string folder;
    folder.reserve(keyName.size());
    for (std::size_t i = 0; i < keyName.size(); ++i) {
        const char ch = keyName[i];
        // The escape character is itself escaped, so a percent sign in the result always starts an
        // escape: "a%b" becomes "a%25b", while "a.b" stays as it is.
        if (NeedsEscape(ch, i == 0)) {
            const auto byte = static_cast<unsigned char>(ch);
            folder.push_back(kEscape);
            folder.push_back("0123456789ABCDEF"[byte >> 4]);
            folder.push_back("0123456789ABCDEF"[byte & 0xF]);
        } else {
            folder.push_back(ch);
        }
    }
    return folder;
}

// Decodes the name, then encodes it again and compares. So "%2e" is refused, since "." encodes to
// "%2E", and ".values" is refused, since it would be written "%2Evalues".
bool KeyNameFromFolderName(std::string_view folderName, std::string& keyName) {
    keyName.clear();
    for (std::size_t i = 0; i < folderName.size(); ++i) {
        if (folderName[i] != kEscape) {
            keyName.push_back(folderName[i]);
            continue;
        }
        std::uint32_t byte = 0;
        if (i + 2 >= folderName.size() || !ParseHexNumber(folderName.substr(i + 1, 2), 2, byte)) return false;
        keyName.push_back(static_cast<char>(byte));
        i += 2;
    }
    // Only the one spelling the store writes counts, so that two folders never name one key.
    return IsValidKeyNameComponent(keyName) && FolderNameFromKeyName(keyName) == folderName;
}

bool ParseValuesFile(std::string_view text, StoredValues& values) {
    values.clear();
    // Names seen so far, for the duplicate check in logarithmic time: a file of many values
    // must not take quadratic time to read.
    struct IgnoringCase {
        bool operator()(const std::string& left, const std::string& right) const noexcept {
            return LessIgnoringCase(left, right);
        }
    };
    std::set<std::string, IgnoringCase> names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (IsBlank(line) || line[0] == ';') continue;
        StoredValue value{};
        if (!ParseLine(line, value) || !names.insert(value.name).second) return false;
        values.push_back(std::move(value));
    }
    return true;
}

// Names go out without a check, so they must already satisfy IsValidValueName: a line break in one
// would split its line. An empty list gives an empty text, which ParseValuesFile reads back as no
// values.
std::string FormatValuesFile(const StoredValues& values) {
    std::string text;
    for (const StoredValue& value : values) {
        if (value.name.empty())
            text.push_back('@');
        else
            AppendQuoted(text, value.name);
        text.push_back('=');
        AppendData(text, value);
        text.push_back('\n');
    }
    return text;
}

StoredValues::iterator FindValue(StoredValues& values, std::string_view name) {
    return std::find_if(values.begin(), values.end(),
                        [name](const StoredValue& value) { return EqualIgnoringCase(value.name, name); });
}

}  // namespace Orvane::Platform::SettingsFormat
