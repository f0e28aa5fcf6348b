// Platform layer: the system's message formatter, FormatMessage-style templates
// (messagetemplate.h) formatted with their arguments. The Windows form hands the template to
// FormatMessageW; the Linux form is the library's own formatter, which follows the same rules.
// Both check the template against the arguments first (messagetemplate.h), so a call with
// arguments that do not fit never reaches a formatter.
#pragma once

#include <string>
#include <string_view>

#include "platform/formatargument.h"

namespace Orvane::Platform {

// The result is replaced: the formatted text, or empty unless the outcome is Formatted. Line
// breaks of the template stay as they are ("%n" is "\n"), and no text is longer than
// kMaxFormattedLength (printfformat.h): a longer one gives TemplateInvalid.
FormatOutcome FormatMessageText(std::wstring_view templateText, const FormatArgumentList& arguments,
                                std::wstring& result);

}  // namespace Orvane::Platform
