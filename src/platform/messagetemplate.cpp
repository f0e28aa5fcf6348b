// FormatMessage-style templates: parsing, the argument check and formatting of the inserts.
#include "platform/messagetemplate.h"

#include <optional>
#include <vector>

namespace Orvane::Platform {
namespace {

// An insert written without a conversion.
constexpr std::wstring_view kTextConversion = L"s";

// Accepts ASCII digits only, so subtracting L'0' from an accepted character gives its value from 0
// to 9.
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

}  // namespace

// Splits the text in one pass into literal pieces and inserts, in output order. Plain characters
// and escapes gather in one literal, which is stored when an insert or the end is reached:
// "a%%b%2!d!c" gives the literal "a%b", an insert with argument index 1 and the literal "c".
std::optional<MessageTemplate> MessageTemplate::Parse(std::wstring_view text) {
    MessageTemplate parsed;
    std::vector<Piece>& pieces = parsed.m_pieces;
    std::wstring literal;
    std::size_t position = 0;
    while (position < text.size()) {
        const wchar_t ch = text[position++];
        if (ch != L'%') {
            literal += ch;
            continue;
        }
        if (position >= text.size()) return std::nullopt;
        // Must come before the digit test, since 0 is a digit too. It also keeps the insert number
        // at 1 or more, so the unsigned index number - 1 below cannot wrap. Text after "%0" is not
        // parsed, so a mistake there goes unreported.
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
            // For "%1!08X!" this takes "08X", without the marks; the percent sign is put in front
            // before parsing.
            conversionText = text.substr(position + 1, close - position - 1);
            position = close + 1;
        }
        // One conversion per insert: a second one would read an argument the insert does not
        // own, which the system formatter takes from wherever it finds one.
        std::optional<PrintfTemplate> conversion = PrintfTemplate::Parse(L"%" + std::wstring(conversionText));
        if (!conversion || conversion->GetConversionCount() != 1) return std::nullopt;
        if (!literal.empty()) pieces.push_back(Piece{std::move(literal), std::nullopt});
        // A moved-from string has an unspecified value, so it is cleared before it collects the
        // next literal.
        literal.clear();
        pieces.push_back(Piece{std::wstring(), Insert{static_cast<std::size_t>(number - 1), std::move(*conversion)}});
    }
    if (!literal.empty()) pieces.push_back(Piece{std::move(literal), std::nullopt});
    return parsed;
}

bool MessageTemplate::Fits(const FormatArgumentList& arguments) const {
    for (const Piece& piece : m_pieces) {
        if (piece.insert && !piece.insert->conversion.Fits(arguments, piece.insert->firstArgument)) return false;
    }
    return true;
}

bool MessageTemplate::HasFloatingConversion() const {
    for (const Piece& piece : m_pieces) {
        if (piece.insert && piece.insert->conversion.HasFloatingConversion()) return true;
    }
    return false;
}

// On false, the pieces appended so far may remain in the result, so the caller has to discard it.
bool MessageTemplate::FormatTo(std::wstring& result, const FormatArgumentList& arguments) const {
    for (const Piece& piece : m_pieces) {
        if (!piece.insert) {
            if (!AppendBounded(result, piece.literal)) return false;
        } else if (!piece.insert->conversion.FormatTo(result, arguments, piece.insert->firstArgument)) {
            return false;
        }
    }
    return true;
}

FormatOutcome FormatMessagePortably(std::wstring_view templateText, const FormatArgumentList& arguments,
                                    std::wstring& result) {
    // The template and the text arguments are views, so they must not point into the result, which
    // is emptied before they are read.
    result.clear();
    const std::optional<MessageTemplate> parsed = MessageTemplate::Parse(templateText);
    if (!parsed) return FormatOutcome::TemplateInvalid;
    if (!parsed->Fits(arguments)) return FormatOutcome::ArgumentsDoNotFit;
    // Formatting into a local string keeps a partial text out of the result when a later piece
    // fails.
    std::wstring formatted;
    if (!parsed->FormatTo(formatted, arguments)) return FormatOutcome::TemplateInvalid;
    result = std::move(formatted);
    return FormatOutcome::Formatted;
}

}  // namespace Orvane::Platform
