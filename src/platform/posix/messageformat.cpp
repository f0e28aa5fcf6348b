// Linux form of the message formatter: the library's own, as Linux has no system formatter.
#include "platform/messageformat.h"

#include "platform/messagetemplate.h"

namespace Orvane::Platform {

FormatOutcome FormatMessageText(std::wstring_view templateText, const FormatArgumentList& arguments,
                                std::wstring& result) {
    return FormatMessagePortably(templateText, arguments, result);
}

}  // namespace Orvane::Platform
