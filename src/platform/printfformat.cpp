// printf-style templates: parsing, the argument check and formatting through {fmt}.
#include "platform/printfformat.h"

#include <fmt/printf.h>

#include <cstdint>
#include <limits>

namespace Orvane::Platform {
namespace {

using Kind = FormatArgument::Kind;

constexpr std::wstring_view kFlags = L"-+ #0";
// "%n" is not among them: it would write through a pointer, and the platform's printf refuses
// it, so a template with it is malformed.
constexpr std::wstring_view kTypes = L"diuxXocCeEfFgGaAsSp";

// The widest width and the longest precision a template may ask for, written or through "*":
// the size the platform's formatter limits its output to. Beyond it a template is malformed, so
// that neither a template nor a caller's argument can ask for a text of any length.
constexpr std::int64_t kMaxCount = 65536;

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

bool IsInteger(Kind kind) { return kind == Kind::Signed || kind == Kind::Unsigned; }

// The argument kind a conversion takes.
bool TakesKind(wchar_t type, Kind kind) {
    switch (type) {
    case L'd':
    case L'i':
    case L'u':
    case L'x':
    case L'X':
    case L'o':
    case L'c':
        return IsInteger(kind);
    case L'e':
    case L'E':
    case L'f':
    case L'F':
    case L'g':
    case L'G':
    case L'a':
    case L'A':
        return kind == Kind::Floating;
    case L's':
        return kind == Kind::Text;
    case L'p':
        return kind == Kind::Pointer;
    default:
        return false;
    }
}

bool IsIntegerConversion(wchar_t type) { return TakesKind(type, Kind::Signed); }

// "+" and " " are signs; printf ignores them where no sign is printed, {fmt} would not.
std::wstring EffectiveFlags(const std::wstring& flags, wchar_t type) {
    const bool signedConversion = type == L'd' || type == L'i' || TakesKind(type, Kind::Floating);
    if (signedConversion) return flags;
    std::wstring effective;
    for (wchar_t flag : flags)
        if (flag != L'+' && flag != L' ') effective += flag;
    return effective;
}

// Digits as written in a template; false beyond kMaxCount.
bool ParseNumber(std::wstring_view text, std::size_t& position, int& value) {
    std::int64_t number = 0;
    while (position < text.size() && IsDigit(text[position])) {
        number = number * 10 + (text[position] - L'0');
        if (number > kMaxCount) return false;
        ++position;
    }
    value = static_cast<int>(number);
    return true;
}

// The value of an integer argument given for "*"; nullopt beyond the int range.
std::optional<std::int64_t> CountArgument(const FormatArgument& argument) {
    if (argument.GetKind() == Kind::Signed) {
        const std::int64_t value = argument.GetSigned();
        if (value < -std::numeric_limits<int>::max() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return value;
    }
    if (argument.GetUnsigned() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<std::int64_t>(argument.GetUnsigned());
}

template <typename T>
std::wstring FormatValue(const std::wstring& directive, const T& value) {
    return fmt::vsprintf(directive, fmt::make_wprintf_args(value));
}

// An integer is handed over as the 32-bit type the platform's formatter would read unless
// the conversion asks for 64 bits or the value needs them, so that "%X" of a negative 32-bit
// code prints its 32-bit two's complement.
std::wstring FormatArgumentValue(const std::wstring& directive, const FormatArgument& argument, bool wide64) {
    switch (argument.GetKind()) {
    case Kind::Signed: {
        const std::int64_t value = argument.GetSigned();
        const bool fitsInt =
            value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
        if (wide64 || !fitsInt) return FormatValue(directive, static_cast<long long>(value));
        return FormatValue(directive, static_cast<int>(value));
    }
    case Kind::Unsigned: {
        const std::uint64_t value = argument.GetUnsigned();
        if (wide64 || value > std::numeric_limits<std::uint32_t>::max())
            return FormatValue(directive, static_cast<unsigned long long>(value));
        return FormatValue(directive, static_cast<unsigned>(value));
    }
    case Kind::Floating:
        return FormatValue(directive, argument.GetFloating());
    case Kind::Text:
        return FormatValue(directive, argument.GetText());
    case Kind::Pointer:
        return FormatValue(directive, argument.GetPointer());
    }
    return std::wstring();
}

}  // namespace

bool AppendBounded(std::wstring& result, std::wstring_view text) {
    if (result.size() > kMaxFormattedLength || text.size() > kMaxFormattedLength - result.size()) return false;
    result += text;
    return true;
}

std::optional<PrintfTemplate> PrintfTemplate::Parse(std::wstring_view text) {
    PrintfTemplate parsed;
    std::wstring literal;
    std::size_t position = 0;
    while (position < text.size()) {
        const wchar_t ch = text[position++];
        if (ch != L'%') {
            literal += ch;
            continue;
        }
        if (position < text.size() && text[position] == L'%') {
            literal += L'%';
            ++position;
            continue;
        }
        Conversion conversion;
        if (!ParseConversion(text, position, conversion)) return std::nullopt;
        if (!literal.empty()) parsed.m_pieces.push_back(Piece{std::move(literal), std::nullopt});
        literal.clear();
        parsed.m_pieces.push_back(Piece{std::wstring(), std::move(conversion)});
    }
    if (!literal.empty()) parsed.m_pieces.push_back(Piece{std::move(literal), std::nullopt});
    return parsed;
}

// position stands after the "%"; flags, width, precision, length modifier and type follow.
bool PrintfTemplate::ParseConversion(std::wstring_view text, std::size_t& position, Conversion& conversion) {
    while (position < text.size() && kFlags.find(text[position]) != std::wstring_view::npos)
        conversion.flags += text[position++];

    auto parseCount = [&](Count& count) {
        if (position < text.size() && text[position] == L'*') {
            count.source = CountSource::FromArgument;
            ++position;
            return true;
        }
        count.source = CountSource::Written;
        return ParseNumber(text, position, count.value);
    };
    if (position < text.size() && (IsDigit(text[position]) || text[position] == L'*')) {
        if (!parseCount(conversion.width)) return false;
    }
    if (position < text.size() && text[position] == L'.') {
        ++position;
        if (!parseCount(conversion.precision)) return false;  // "." alone is precision 0
    }

    // Longest first, so that "hh" is not read as "h" and "I64" not as "I".
    struct LengthModifier {
        std::wstring_view text;
        IntegerWidth width;
    };
    static constexpr LengthModifier kLengthModifiers[] = {
        // clang-format off
        {L"I64", IntegerWidth::Wide64}, {L"I32", IntegerWidth::Default}, {L"hh", IntegerWidth::Char},
        {L"ll", IntegerWidth::Wide64},  {L"I", IntegerWidth::Wide64},     {L"h", IntegerWidth::Short},
        {L"l", IntegerWidth::Default},  {L"L", IntegerWidth::Default},    {L"j", IntegerWidth::Wide64},
        {L"z", IntegerWidth::Wide64},   {L"t", IntegerWidth::Wide64},     {L"w", IntegerWidth::Default},
        // clang-format on
    };
    for (const LengthModifier& modifier : kLengthModifiers) {
        if (text.substr(position, modifier.text.size()) == modifier.text) {
            conversion.integerWidth = modifier.width;
            position += modifier.text.size();
            break;
        }
    }

    if (position >= text.size() || kTypes.find(text[position]) == std::wstring_view::npos) return false;
    // Every text argument is wide and every character a wide one, so the upper-case
    // (opposite width) forms mean the same as the lower-case ones.
    const wchar_t type = text[position++];
    conversion.type = type == L'S' ? L's' : type == L'C' ? L'c' : type;
    return true;
}

bool PrintfTemplate::ConversionFits(const Conversion& conversion, const FormatArgumentList& arguments,
                                    std::size_t& next) {
    for (const Count* count : {&conversion.width, &conversion.precision}) {
        if (count->source != CountSource::FromArgument) continue;
        if (next >= arguments.size() || !IsInteger(arguments[next].GetKind())) return false;
        ++next;
    }
    if (next >= arguments.size() || !TakesKind(conversion.type, arguments[next].GetKind())) return false;
    ++next;
    return true;
}

bool PrintfTemplate::Fits(const FormatArgumentList& arguments, std::size_t firstArgument) const {
    std::size_t next = firstArgument;
    for (const Piece& piece : m_pieces) {
        if (piece.conversion && !ConversionFits(*piece.conversion, arguments, next)) return false;
    }
    return true;
}

bool PrintfTemplate::HasFloatingConversion() const {
    for (const Piece& piece : m_pieces) {
        if (piece.conversion && TakesKind(piece.conversion->type, Kind::Floating)) return true;
    }
    return false;
}

std::size_t PrintfTemplate::GetConversionCount() const {
    std::size_t count = 0;
    for (const Piece& piece : m_pieces) {
        if (piece.conversion) ++count;
    }
    return count;
}

// The conversion is handed to {fmt} with "*" counts resolved to written ones, the length
// modifier replaced by the width the value is handed over in, and the type normalised.
bool PrintfTemplate::FormatConversion(std::wstring& result, const Conversion& conversion,
                                      const FormatArgumentList& arguments, std::size_t& next) {
    std::wstring directive = L"%" + EffectiveFlags(conversion.flags, conversion.type);
    std::wstring width;
    if (conversion.width.source == CountSource::Written) width = std::to_wstring(conversion.width.value);
    if (conversion.width.source == CountSource::FromArgument) {
        const std::optional<std::int64_t> value = CountArgument(arguments[next++]);
        if (!value || *value > kMaxCount || *value < -kMaxCount) return false;
        if (*value < 0) directive += L'-';  // a negative width asks for left alignment
        width = std::to_wstring(*value < 0 ? -*value : *value);
    }
    directive += width;
    if (conversion.precision.source == CountSource::Written)
        directive += L'.' + std::to_wstring(conversion.precision.value);
    if (conversion.precision.source == CountSource::FromArgument) {
        const std::optional<std::int64_t> value = CountArgument(arguments[next++]);
        if (!value || *value > kMaxCount) return false;
        if (*value >= 0) directive += L'.' + std::to_wstring(*value);  // a negative precision counts as none
    }
    const bool integer = IsIntegerConversion(conversion.type);
    if (integer && conversion.integerWidth == IntegerWidth::Short) directive += L'h';
    if (integer && conversion.integerWidth == IntegerWidth::Char) directive += L"hh";
    directive += conversion.type;

    const bool wide64 = integer && conversion.integerWidth == IntegerWidth::Wide64;
    try {
        return AppendBounded(result, FormatArgumentValue(directive, arguments[next++], wide64));
    } catch (const fmt::format_error&) {
        return false;
    }
}

bool PrintfTemplate::FormatTo(std::wstring& result, const FormatArgumentList& arguments,
                              std::size_t firstArgument) const {
    if (!Fits(arguments, firstArgument)) return false;
    std::size_t next = firstArgument;
    for (const Piece& piece : m_pieces) {
        if (!piece.conversion) {
            if (!AppendBounded(result, piece.literal)) return false;
        } else if (!FormatConversion(result, *piece.conversion, arguments, next)) {
            return false;
        }
    }
    return true;
}

FormatOutcome FormatPrintf(std::wstring_view templateText, const FormatArgumentList& arguments, std::wstring& result) {
    result.clear();
    const std::optional<PrintfTemplate> parsed = PrintfTemplate::Parse(templateText);
    if (!parsed) return FormatOutcome::TemplateInvalid;
    if (!parsed->Fits(arguments, 0)) return FormatOutcome::ArgumentsDoNotFit;
    std::wstring formatted;
    if (!parsed->FormatTo(formatted, arguments, 0)) return FormatOutcome::TemplateInvalid;
    result = std::move(formatted);
    return FormatOutcome::Formatted;
}

}  // namespace Orvane::Platform
