// The exported entry points. Each holds the SDK runtime for the whole call, so a call that
// finds no camera initialises and terminates the SDK within the call, and translates SDK
// errors into the module exception located at the entry point.
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"

#include "com/orvpylonwrapperbase/cameradetectors.h"
#include "com/orvpylonwrapperbase/pylonlib.h"
#include "com/orvpylonwrapperbase/sdkguard.h"

namespace Detection = Orvane::Detection;
using Orvane::Detection::CameraSlot;
using Orvane::SdkRuntime::PylonLib;

std::unique_ptr<InstantCameraWrapperBase> DetectCamera(const std::string& cameraName) {
    return Orvane::Diagnostics::GuardSdkCall(ORV_SITE("DetectCamera"), [&]() -> CameraSlot {
        const std::shared_ptr<PylonLib> runtime = PylonLib::Acquire();
        CameraSlot slot;
        if (Detection::DetectCameraGigE(cameraName, slot) || Detection::DetectCamera1394(slot)) return slot;
        return nullptr;
    });
}

std::unique_ptr<InstantCameraWrapperBase> DetectCameraEx(const std::string& cameraName,
                                                         const std::string& mainCameraName,
                                                         const std::string& auxiliaryCameraName) {
    return Orvane::Diagnostics::GuardSdkCall(ORV_SITE("DetectCameraEx"), [&]() -> CameraSlot {
        const std::shared_ptr<PylonLib> runtime = PylonLib::Acquire();
        CameraSlot slot;
        if (Detection::DetectCameraOrvVideoBCAM(cameraName, mainCameraName, auxiliaryCameraName, slot)) return slot;
        return nullptr;
    });
}
