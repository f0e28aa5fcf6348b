// The one guard of every wrapper operation that calls the SDK: an SDK exception becomes the
// module exception with the SDK's text and the operation's location; any other exception
// passes unchanged. The location is formatted only when something fails.
#pragma once

#include <utility>

#include <GenICam/GenericException.h>

#include "tools/common/diagnostics/orvlocation.h"

namespace Orvane::Diagnostics {

// Where a guarded operation stands: its qualified name, our source file and line.
struct SourceSite {
    const char* function;
    const char* file;
    int line;
};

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

#define ORV_SITE(function) (::Orvane::Diagnostics::SourceSite{function, __FILE__, __LINE__})
