// Platform layer: one argument of a formatting call, with its type kept so that a template can
// be checked against its arguments before either formatter (printfformat.h, messageformat.h)
// touches them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Orvane::Platform {

class FormatArgument {
public:
    enum class Kind { Signed, Unsigned, Floating, Text, Pointer };

    // Implicit on purpose: callers pass plain values in a braced list of arguments.
    // NOLINTBEGIN(google-explicit-constructor)
    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    FormatArgument(T value) : m_kind(Kind::Signed), m_signed(value) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T>, int> = 0>
    FormatArgument(T value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    FormatArgument(double value) : m_kind(Kind::Floating), m_floating(value) {}
    // A null text is formatted as "(null)", as the platform's printf does.
    FormatArgument(const wchar_t* text) : m_kind(Kind::Text), m_text(text ? text : L"(null)") {}
    FormatArgument(const std::wstring& text) : m_kind(Kind::Text), m_text(text) {}
    FormatArgument(std::wstring_view text) : m_kind(Kind::Text), m_text(text) {}
    FormatArgument(const void* pointer) : m_kind(Kind::Pointer), m_pointer(pointer) {}
    // NOLINTEND(google-explicit-constructor)

    Kind GetKind() const noexcept { return m_kind; }
    std::int64_t GetSigned() const noexcept { return m_signed; }
    std::uint64_t GetUnsigned() const noexcept { return m_unsigned; }
    double GetFloating() const noexcept { return m_floating; }
    std::wstring_view GetText() const noexcept { return m_text; }
    const void* GetPointer() const noexcept { return m_pointer; }

private:
    Kind m_kind;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    double m_floating = 0.0;
    std::wstring_view m_text;
    const void* m_pointer = nullptr;
};

using FormatArgumentList = std::vector<FormatArgument>;

// How a formatting step ended.
enum class FormatOutcome {
    Formatted,
    ArgumentsDoNotFit,  // too few arguments, or one of a kind its conversion cannot take
    TemplateInvalid,    // the template is malformed, or its text would be too long; the result is empty
};

}  // namespace Orvane::Platform
