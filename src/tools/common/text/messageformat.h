// FormatMessage-style templates: numbered inserts "%1" to "%99" (two digits at most: "%100"
// is insert 10 and the text "0"), each optionally followed by a printf conversion between
// exclamation marks ("%1!d!", "%2!08X!"), and the escapes "%%", "%n" (line feed), "%t", "%r",
// "%b" (space), "%.", "%!", "% " and "%0" (ends the text).
//
// An insert without a conversion takes a wide text. A conversion with "*" takes the width
// (and precision) from the insert itself and the value from the inserts after it.
#pragma once

#include <string>
#include <string_view>

#include "tools/common/text/orvtext.h"
#include "tools/common/text/printfformat.h"

namespace Orvane::Text {

// Formats the template with the arguments, after checking all inserts against them. The
// result is replaced: the formatted text, or empty unless the outcome is Formatted. Line
// breaks of the template stay as they are; "%n" is "\n", the line break of the library's texts.
FormatOutcome FormatMessageText(std::wstring_view templateText, const FormatArgumentList& arguments,
                                std::wstring& result);

}  // namespace Orvane::Text
