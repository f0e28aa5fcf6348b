// Message formatting: the one formatter of every text the library composes.
//
// Two template styles: printf style (the wide printf conversions; "%s" takes a wide text,
// "%d" a signed 32-bit number) for the library's own texts, and FormatMessage style
// (numbered inserts "%1" to "%99", each a wide text unless an "!printf-format!" follows) for
// exception messages, so that translated templates may place their inserts in any order.
// Arguments that do not fit the template raise the assertion-class module exception.
#pragma once

#include <cstdint>
#include <string>

#include "orvpylonwrapper3x/orvexception.h"
#include "platform/formatargument.h"

namespace Orvane::Text {

using Platform::FormatArgument;
using Platform::FormatArgumentList;

// A template text, or the id of a string-table entry that holds it (searched in the
// modules whose name begins with "mfc", see LoadStringResource). A null text is empty.
class FormatTemplate {
public:
    // Implicit on purpose: callers pass a literal or a string id where a template is expected.
    // NOLINTBEGIN(google-explicit-constructor)
    FormatTemplate(const wchar_t* text) : m_text(text ? text : L"") {}
    FormatTemplate(std::wstring text) : m_text(std::move(text)) {}
    FormatTemplate(StringId id) : m_isStringId(true), m_id(id.value) {}
    // NOLINTEND(google-explicit-constructor)

    bool IsStringId() const noexcept { return m_isStringId; }
    std::uint32_t GetStringId() const noexcept { return m_id; }
    const std::wstring& GetText() const noexcept { return m_text; }

private:
    bool m_isStringId = false;
    std::uint32_t m_id = 0;
    std::wstring m_text;
};

enum class FormatStyle { Printf, FormatMessage };

// Formats the template; raises the "Insufficient number of arguments..." assertion when the
// arguments do not fit it.
std::wstring FormatStringV(FormatStyle style, const FormatTemplate& formatTemplate,
                           const FormatArgumentList& arguments);

// The guarded step: false when the arguments do not fit the template. An empty template
// gives an empty result and true; a template the formatter rejects gives an empty result.
bool TryFormat(FormatStyle style, std::wstring& result, const std::wstring& templateText,
               const FormatArgumentList& arguments);

template <typename... Arguments>
std::wstring FormatString(const FormatTemplate& formatTemplate, const Arguments&... arguments) {
    return FormatStringV(FormatStyle::Printf, formatTemplate, FormatArgumentList{FormatArgument(arguments)...});
}

template <typename... Arguments>
std::wstring FormatMessageString(const FormatTemplate& formatTemplate, const Arguments&... arguments) {
    return FormatStringV(FormatStyle::FormatMessage, formatTemplate, FormatArgumentList{FormatArgument(arguments)...});
}

}  // namespace Orvane::Text
