// FormatMessage-style templates: parsing, the argument check and formatting of the inserts.
#include "tools/common/text/messageformat.h"

#include <optional>
#include <vector>

namespace Orvane::Text {
namespace {

// An insert written without a conversion.
constexpr std::wstring_view kTextConversion = L"s";

struct Insert {
    std::size_t firstArgument;
    PrintfTemplate conversion;
};

struct Piece {
    std::wstring literal;  // used when the piece is no insert
    std::optional<Insert> insert;
};

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// The character an escape "%x" stands for; a character without a meaning of its own
// ("%%", "%.", "%!", "% ") stands for itself.
wchar_t EscapedCharacter(wchar_t ch) {
    switch (ch) {
    case L'n':
        return L'\n';
    case L't':
        return L'\t';
    case L'r':
        return L'\r';
    case L'b':
        return L' ';
    default:
        return ch;
    }
}

// nullopt when the template is malformed: a "%" at the end, a conversion without its closing
// "!" or one that printf does not know. An insert number has two digits at most, as the
// system formatter reads it: "%100" is insert 10 followed by "0".
std::optional<std::vector<Piece>> Parse(std::wstring_view text) {
    std::vector<Piece> pieces;
    std::wstring literal;
    std::size_t position = 0;
    while (position < text.size()) {
        const wchar_t ch = text[position++];
        if (ch != L'%') {
            literal += ch;
            continue;
        }
        if (position >= text.size()) return std::nullopt;
        if (text[position] == L'0') break;
        if (!IsDigit(text[position])) {
            literal += EscapedCharacter(text[position++]);
            continue;
        }
        int number = text[position++] - L'0';
        if (position < text.size() && IsDigit(text[position])) number = number * 10 + (text[position++] - L'0');
        std::wstring_view conversionText = kTextConversion;
        if (position < text.size() && text[position] == L'!') {
            const std::size_t close = text.find(L'!', position + 1);
            if (close == std::wstring_view::npos) return std::nullopt;
            conversionText = text.substr(position + 1, close - position - 1);
            position = close + 1;
        }
        std::optional<PrintfTemplate> conversion = PrintfTemplate::Parse(L"%" + std::wstring(conversionText));
        if (!conversion) return std::nullopt;
        if (!literal.empty()) pieces.push_back(Piece{std::move(literal), std::nullopt});
        literal.clear();
        pieces.push_back(Piece{std::wstring(), Insert{static_cast<std::size_t>(number - 1), std::move(*conversion)}});
    }
    if (!literal.empty()) pieces.push_back(Piece{std::move(literal), std::nullopt});
    return pieces;
}

}  // namespace

FormatOutcome FormatMessageText(std::wstring_view templateText, const FormatArgumentList& arguments,
                                std::wstring& result) {
    result.clear();
    const std::optional<std::vector<Piece>> pieces = Parse(templateText);
    if (!pieces) return FormatOutcome::TemplateInvalid;
    for (const Piece& piece : *pieces) {
        if (piece.insert && !piece.insert->conversion.Fits(arguments, piece.insert->firstArgument))
            return FormatOutcome::ArgumentsDoNotFit;
    }
    std::wstring formatted;
    for (const Piece& piece : *pieces) {
        if (!piece.insert) {
            if (!AppendBounded(formatted, piece.literal)) return FormatOutcome::TemplateInvalid;
        } else if (!piece.insert->conversion.FormatTo(formatted, arguments, piece.insert->firstArgument)) {
            return FormatOutcome::TemplateInvalid;
        }
    }
    result = std::move(formatted);
    return FormatOutcome::Formatted;
}

}  // namespace Orvane::Text
