// The module exceptions of the SDK guard.
#include "com/orvpylonwrapperbase/sdkguard.h"

#include <stdexcept>

namespace Orvane::Diagnostics {
namespace {

std::wstring Location(const SourceSite& site) {
    return COrvException::FormatLocation(site.function, SourceFileName(site.file).c_str(), site.line);
}

}  // namespace

void ThrowSdkError(const SourceSite& site, const GenICam::GenericException& error) {
    COrvException exception{std::runtime_error(error.what())};
    exception.SetSource(Location(site));
    exception.Throw();
}

void ThrowNullPointer(const SourceSite& site, const wchar_t* memberName) {
    ThrowAssertion(kPointerNullTemplate, Location(site), memberName);
}

}  // namespace Orvane::Diagnostics
