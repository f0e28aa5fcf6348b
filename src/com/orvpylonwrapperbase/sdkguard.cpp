// The module exceptions of the SDK guard.
#include "com/orvpylonwrapperbase/sdkguard.h"

#include <stdexcept>

namespace Orvane::Diagnostics {

std::wstring FormatLocation(const SourceSite& site) {
    // The text from SourceFileName is used within this one expression, so its c_str() pointer
    // stays valid until the location is built.
    return COrvException::FormatLocation(site.function, SourceFileName(site.file).c_str(), site.line);
}

void ThrowSdkError(const SourceSite& site, const GenICam::GenericException& error) {
    // Only the what() text is carried over, so handlers further up can't catch the error by its
    // GenICam type.
    COrvException exception{std::runtime_error(error.what())};
    exception.SetSource(FormatLocation(site));
    exception.Throw();
}

void ThrowNullPointer(const SourceSite& site, const wchar_t* memberName) {
    ThrowAssertion(kPointerNullTemplate, FormatLocation(site), memberName);
}

}  // namespace Orvane::Diagnostics
