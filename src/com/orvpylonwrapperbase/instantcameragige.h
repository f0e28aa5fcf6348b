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
#define ORV_GIGE_CLASS(Name, Interface, SdkEnumeration, Kind, Class) using Name = Parameters::Class##GigE;
        ORV_ENUMERATION_CLASSES(ORV_GIGE_CLASS)
#undef ORV_GIGE_CLASS
        using TestImage = Parameters::TestImageWrapperGigE;
        using MaxTestImage = Parameters::MaxTestImageWrapperGigE;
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
