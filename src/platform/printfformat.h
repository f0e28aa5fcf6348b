// Platform layer (portable, both builds): printf-style templates, checked against their
// arguments before anything is formatted.
//
// The conversions are those of the wide printf family as the library's templates were written
// for it: "%s" and "%S" take a wide text, "%d" a 32-bit number, "%I64d" and "%lld" a 64-bit one,
// "%ld" a 32-bit one on every platform; "%n" is refused as malformed, and so is a width or
// precision above 65536, written or given as an argument for "*". The formatting itself is
// done by {fmt}'s printf, which knows the type of every argument; a template is never handed
// to the C library.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/formatargument.h"

namespace Orvane::Platform {

// The longest text either formatter gives, in characters. Each conversion is bounded by its
// width and its argument, but a template may repeat one as often as it likes; the library's
// longest message is a few hundred characters, and one conversion at the widest width still fits.
inline constexpr std::size_t kMaxFormattedLength = 65536;

// Appends the text unless the result would grow beyond kMaxFormattedLength: the one check of
// both formatters, so that neither can be asked for a text of any length. False then, and the
// result is left as it was.
bool AppendBounded(std::wstring& result, std::wstring_view text);

class PrintfTemplate {
public:
    // nullopt when the template is malformed (an unknown conversion, a "%" at the end...).
    static std::optional<PrintfTemplate> Parse(std::wstring_view text);

    // Whether the arguments from firstArgument on are enough and of the kinds the
    // conversions take; more arguments than needed are allowed.
    bool Fits(const FormatArgumentList& arguments, std::size_t firstArgument) const;

    // Whether a conversion takes a floating-point number.
    bool HasFloatingConversion() const;

    // The number of conversions ("%%" is none).
    std::size_t GetConversionCount() const;

    // Appends the formatted text; false when the arguments do not fit, an argument for "*"
    // asks for a width or precision above the limit, {fmt} rejects a conversion, or the result
    // would grow beyond kMaxFormattedLength.
    bool FormatTo(std::wstring& result, const FormatArgumentList& arguments, std::size_t firstArgument) const;

private:
    enum class CountSource { None, Written, FromArgument };
    struct Count {
        CountSource source = CountSource::None;
        int value = 0;
    };
    // The width an integer is read in, as the length modifier means it where the templates
    // were written (there "%ld" is 32 bits wide).
    enum class IntegerWidth { Default, Short, Char, Wide64 };
    struct Conversion {
        std::wstring flags;
        Count width;
        Count precision;
        IntegerWidth integerWidth = IntegerWidth::Default;
        wchar_t type = L'\0';
    };
    struct Piece {
        std::wstring literal;  // used when the piece is no conversion
        std::optional<Conversion> conversion;
    };

    static bool ParseConversion(std::wstring_view text, std::size_t& position, Conversion& conversion);
    // Checks the arguments one conversion consumes and advances next past them.
    static bool ConversionFits(const Conversion& conversion, const FormatArgumentList& arguments, std::size_t& next);
    static bool FormatConversion(std::wstring& result, const Conversion& conversion,
                                 const FormatArgumentList& arguments, std::size_t& next);

    std::vector<Piece> m_pieces;
};

// Formats a printf-style template with the arguments, after checking them against it. The
// result is replaced: the formatted text, or empty unless the outcome is Formatted.
FormatOutcome FormatPrintf(std::wstring_view templateText, const FormatArgumentList& arguments, std::wstring& result);

}  // namespace Orvane::Platform
