// Platform layer (portable, both builds): FormatMessage-style templates, numbered inserts "%1"
// to "%99" (two digits at most: "%100" is insert 10 and the text "0"), each optionally followed
// by a printf conversion between exclamation marks ("%1!d!", "%2!08X!"), and the escapes "%%",
// "%n" (line feed), "%t", "%r", "%b" (space), "%.", "%!", "% " and "%0" (ends the text).
//
// An insert without a conversion takes a wide text. A conversion with "*" takes the width
// (and precision) from the insert itself and the value from the inserts after it.
//
// The one reading of the grammar: both forms of messageformat.h check a template with it
// before anything is formatted, and the library's own formatter formats with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/formatargument.h"
#include "platform/printfformat.h"

namespace Orvane::Platform {

class MessageTemplate {
public:
    // nullopt when the template is malformed: a "%" at the end, a conversion without its
    // closing "!", one that printf does not know, or more than one in an insert ("%1!d %s!").
    static std::optional<MessageTemplate> Parse(std::wstring_view text);

    // Whether every insert finds arguments of the kinds it takes; more are allowed.
    bool Fits(const FormatArgumentList& arguments) const;

    // Whether an insert has a floating-point conversion ("%1!.2f!").
    bool HasFloatingConversion() const;

    // Appends the formatted text (the library's own formatter); false when the text would grow
    // beyond kMaxFormattedLength or a conversion's count argument is beyond its limit.
    bool FormatTo(std::wstring& result, const FormatArgumentList& arguments) const;

private:
    struct Insert {
        std::size_t firstArgument;
        PrintfTemplate conversion;
    };
    struct Piece {
        std::wstring literal;  // used when the piece is no insert
        std::optional<Insert> insert;
    };

    std::vector<Piece> m_pieces;
};

// The library's own formatter: the template checked against the arguments, then formatted. The
// result is replaced: the formatted text, or empty unless the outcome is Formatted. Line breaks
// of the template stay as they are; "%n" is "\n", the line break of the library's texts.
FormatOutcome FormatMessagePortably(std::wstring_view templateText, const FormatArgumentList& arguments,
                                    std::wstring& result);

}  // namespace Orvane::Platform
