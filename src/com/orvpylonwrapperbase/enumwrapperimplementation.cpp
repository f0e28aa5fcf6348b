// The texts of the enumeration parameter objects' refusals.
#include "com/orvpylonwrapperbase/enumwrapperimplementation.h"

namespace Orvane::Parameters {

std::wstring RefusalText(const wchar_t* subject, const wchar_t* family) {
    std::wstring text = subject;
    if (!text.empty()) text += L' ';
    text += L"is not supported by ";
    text += family;
    return text;
}

}  // namespace Orvane::Parameters
