// The camera object of the GigE family, InstantCameraGigE.
#pragma once

#include <pylon/BaslerGigEInstantCamera.h>

#include "com/orvpylonwrapperbase/enumwrappersgige.h"
#include "com/orvpylonwrapperbase/instantcamera.h"
#include "com/orvpylonwrapperbase/sourcefiles.h"
#include "com/orvpylonwrapperbase/testimagewrappers.h"

namespace Orvane::Cameras {

struct GigE {
    using SdkCamera = Pylon::CBaslerGigEInstantCamera;
    static constexpr char kClassName[] = "InstantCameraGigE";
    static constexpr const char* kSourceFile = SourceFiles::kInstantCameraGigE;
    static constexpr const wchar_t* kMemberName = L"m_cameraGigE";

    struct Classes {
#define ORV_GIGE_CLASS(Kind, Getter, Interface, Feature, Class) ORV_CAMERA_FAMILY_CLASS_##Kind(Class, GigE)
        ORV_CAMERA_GETTERS(ORV_GIGE_CLASS)
#undef ORV_GIGE_CLASS
    };

    // The stream channel's packet size and inter-packet delay, each after selecting stream
    // channel 0; verified writes, stopping at the first failure.
    static void ApplyCameraInterfaceSettings(SdkCamera* camera, const CameraInterfaceSettings& settings);
    // Lifts (true) or restores (false) the factory limits of the gain range.
    static void RemoveFactoryLimitGain(SdkCamera* camera, bool remove);
};

extern template class InstantCamera<GigE>;

using InstantCameraGigE = InstantCamera<GigE>;

}  // namespace Orvane::Cameras
