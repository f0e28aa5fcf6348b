// Source-location texts and the library's assertion path.
#include "tools/common/diagnostics/orvlocation.h"

#include <cstring>

namespace Orvane::Diagnostics {

// Builds the file part of location texts and raises assertions through COrvException; a null file
// gives an empty name.
std::string SourceFileName(const char* file) {
    std::string name = file ? file : "";
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/c" keeps its full length.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    for (char& ch : name)
        if (ch == '/') ch = '\\';
    return name;
}

void ThrowAssertion(const wchar_t* descriptionTemplate, const std::wstring& location, const wchar_t* expression) {
    COrvException assertion = COrvException::MakeAssertion(descriptionTemplate);
    assertion.SetSource(location);
    // This overload turns the null into an empty text, so Arg2 is still listed.
    assertion.SetArguments(expression, nullptr, L"", L"", L"");
    assertion.Throw();
}

}  // namespace Orvane::Diagnostics
