// The image facts: the SDK's grab result behind the library's view, read field by field.
#include "orvpylonwrapper3x/orvimagefacts.h"

#include <pylon/PylonIncludes.h>

#include "com/orvpylonwrapperbase/grabresultwrapperimplementation.h"
#include "com/orvpylonwrapperbase/sdkguard.h"
#include "orvpylonwrapper3x/orvexception.h"
#include "orvpylonwrapper3xstringids.h"

namespace Orvane {
namespace {

constexpr std::uint64_t kNanosecondsPerSecond = 1000000000;

// Whole seconds and the rest apart, so that no product overflows for clocks below 18 GHz.
std::uint64_t TicksToNanoseconds(std::uint64_t ticks, std::uint64_t frequency) {
    // The remainder is below the frequency, so its product stays small; the last division
    // truncates. At 125 MHz, 312500001 ticks are 2 whole seconds and 62500001 ticks over, giving
    // 2000000000 + 500000008 ns.
    return ticks / frequency * kNanosecondsPerSecond + ticks % frequency * kNanosecondsPerSecond / frequency;
}

}  // namespace

ImageFacts GetImageFacts(GrabResultWrapper& result) {
    // The pointer form of the cast yields null for another implementation of the interface, which
    // is then reported as the module exception instead of std::bad_cast.
    const auto* view = dynamic_cast<const Cameras::GrabResultWrapperImplementation*>(&result);
    if (!view) {
        COrvException exception(StringId{kMsgNotAGrabResult});
        exception.SetSource(Diagnostics::FormatLocation(ORV_SITE("GetImageFacts")));
        exception.Throw();
    }
    // All SDK reads share one guard, so an error in any of them abandons the whole set and no
    // partly filled facts reach the caller.
    return Diagnostics::GuardSdkCall(ORV_SITE("GetImageFacts"), [view] {
        const Pylon::CGrabResultPtr& sdkResult = view->GetSdkResult();
        ImageFacts facts;
        facts.width = sdkResult->GetWidth();
        facts.height = sdkResult->GetHeight();
        facts.offsetX = sdkResult->GetOffsetX();
        facts.offsetY = sdkResult->GetOffsetY();
        facts.pixelFormat = sdkResult->GetPixelFormatName().c_str();
        facts.pixelFormatValue = sdkResult->GetPixelFormatCode();
        facts.payloadSize = sdkResult->GetImageSize();
        facts.imageNumber = sdkResult->GetImageNumber();
        facts.blockId = sdkResult->GetBlockID();
        facts.cameraTimeStamp = sdkResult->GetCameraTimeStamp();
        facts.cameraTickFrequency = sdkResult->GetCameraTickFrequency();
        // A frequency of zero would make the conversion divide by zero, so the nanosecond field is
        // then left unassigned while the raw ticks are still reported.
        if (facts.cameraTickFrequency != 0) {
            facts.cameraTimeStampNanoseconds = TicksToNanoseconds(facts.cameraTimeStamp, facts.cameraTickFrequency);
        }
        facts.hostTimeStamp = sdkResult->GetTimeStamp();
        return facts;
    });
}

}  // namespace Orvane
