// The formatter's front end: templates from the string table, the choice of style and the
// assertion for arguments that do not fit their template.
#include "tools/common/text/orvtext.h"

#include "platform/messageformat.h"
#include "platform/printfformat.h"
#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/text/stringresource.h"

namespace Orvane::Text {

// Resolves a template to its text, formats it in the chosen style and raises an assertion if the
// arguments do not fit. FormatStringV loads string ids and does the raising, while TryFormat picks
// the formatter and reduces its outcome to a bool.
std::wstring FormatStringV(FormatStyle style, const FormatTemplate& formatTemplate,
                           const FormatArgumentList& arguments) {
    const std::wstring templateText = formatTemplate.IsStringId()
                                          ? LoadStringResource(formatTemplate.GetStringId(), LoadStringMode::MfcModules)
                                          : formatTemplate.GetText();
    std::wstring result;
    if (!TryFormat(style, result, templateText, arguments)) {
        COrvException assertion = COrvException::MakeAssertion(
            L"Insufficient number of arguments or incorrect\nargument types for the %1 string:\n\n   '%2'");
        assertion.SetSource(ORV_LOCATION("FormatStringV"));
        // The first two arguments fill "%1" and "%2" of the assertion's template: the style's name
        // and the offending template.
        assertion.SetArguments(style == FormatStyle::FormatMessage ? L"FormatMessage" : L"printf format",
                               templateText.c_str(), L"", L"", L"");
        assertion.Throw();
    }
    return result;
}

bool TryFormat(FormatStyle style, std::wstring& result, const std::wstring& templateText,
               const FormatArgumentList& arguments) {
    if (templateText.empty()) {
        result.clear();
        return true;
    }
    const Platform::FormatOutcome outcome = style == FormatStyle::FormatMessage
                                                ? Platform::FormatMessageText(templateText, arguments, result)
                                                : Platform::FormatPrintf(templateText, arguments, result);
    return outcome != Platform::FormatOutcome::ArgumentsDoNotFit;
}

}  // namespace Orvane::Text
