// The grab-result operations: each one SDK call inside the SDK guard.
#include "com/orvpylonwrapperbase/grabresultwrapperimplementation.h"

#include <string_view>

#include "com/orvpylonwrapperbase/sdkguard.h"
#include "com/orvpylonwrapperbase/sourcefiles.h"
#include "tools/common/text/textconversion.h"

namespace Orvane::Cameras {
namespace {

using Diagnostics::GuardSdkCall;

// Located with the other parameter and result objects.
constexpr const char* kSourceFile = SourceFiles::kPylonWrapperBaseDefinitions;

}  // namespace

bool GrabResultWrapperImplementation::GrabSucceeded() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "GrabResultWrapperImplementation::GrabSucceeded"),
                        [this] { return (*m_grabResult)->GrabSucceeded(); });
}

void* GrabResultWrapperImplementation::GetBuffer() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "GrabResultWrapperImplementation::GetBuffer"),
                        [this] { return (*m_grabResult)->GetBuffer(); });
}

std::uint64_t GrabResultWrapperImplementation::GetImageSize() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "GrabResultWrapperImplementation::GetImageSize"),
                        [this] { return (*m_grabResult)->GetImageSize(); });
}

// The SDK's text in its UTF-16 form, widened whole: nothing is narrowed on the way.
std::wstring GrabResultWrapperImplementation::GetErrorDescription() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "GrabResultWrapperImplementation::GetErrorDescription"), [this] {
        const GenICam::gcstring::gcwchar units = (*m_grabResult)->GetErrorDescription().w_str();
        return Text::FromUtf16(std::u16string_view(units.c_str(), units.length()));
    });
}

std::shared_ptr<void> GrabResultWrapperImplementation::GetSharedBuffer() {
    return GuardSdkCall(ORV_SITE_IN(kSourceFile, "GrabResultWrapperImplementation::GetSharedBuffer"),
                        [this] { return (*m_grabResult)->GetSharedBuffer(); });
}

}  // namespace Orvane::Cameras
