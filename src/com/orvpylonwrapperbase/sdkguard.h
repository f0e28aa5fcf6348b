// The one guard of every wrapper operation that calls the SDK: an SDK exception becomes the
// module exception with the SDK's text and the operation's location; any other exception
// passes unchanged. The location is formatted only when something fails.
#pragma once

#include <string>
#include <utility>

#include <GenICam/GenericException.h>

#include "tools/common/diagnostics/orvlocation.h"

namespace Orvane::Diagnostics {

// Where a guarded operation stands: its qualified name, the source file its location names
// (a path below the source root: __FILE__, or a class's file constant, see orvlocation.h) and
// the raising statement's line.
struct SourceSite {
    const char* function;
    const char* file;
    int line;
};

// The location text of the site.
std::wstring FormatLocation(const SourceSite& site);

[[noreturn]] void ThrowSdkError(const SourceSite& site, const GenICam::GenericException& error);
[[noreturn]] void ThrowNullPointer(const SourceSite& site, const wchar_t* memberName);

template <typename Operation>
decltype(auto) GuardSdkCall(const SourceSite& site, Operation&& operation) {
    try {
        return std::forward<Operation>(operation)();
    } catch (const GenICam::GenericException& error) {
        ThrowSdkError(site, error);
    }
}

// The camera operations' guard: the SDK camera pointer is asserted first, then the call runs
// inside GuardSdkCall with the same site.
template <typename Pointer, typename Operation>
decltype(auto) GuardCameraCall(const SourceSite& site, const Pointer& camera, const wchar_t* memberName,
                               Operation&& operation) {
    if (camera == nullptr) ThrowNullPointer(site, memberName);
    return GuardSdkCall(site, std::forward<Operation>(operation));
}

}  // namespace Orvane::Diagnostics

// The site of the raising statement, in its own file or in the file of the class it raises for.
#define ORV_SITE_IN(file, function) (::Orvane::Diagnostics::SourceSite{function, file, __LINE__})
#define ORV_SITE(function) ORV_SITE_IN(__FILE__, function)
