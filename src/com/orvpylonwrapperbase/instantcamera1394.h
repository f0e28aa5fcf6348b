// The camera object of the IEEE 1394 family, InstantCamera1394.
#pragma once

#include <pylon/Basler1394InstantCamera.h>

#include "com/orvpylonwrapperbase/enumwrappers1394.h"
#include "com/orvpylonwrapperbase/instantcamera.h"
#include "com/orvpylonwrapperbase/sourcefiles.h"
#include "com/orvpylonwrapperbase/testimagewrappers.h"

namespace Orvane::Cameras {

struct Ieee1394 {
    using SdkCamera = Pylon::CBasler1394InstantCamera;
    static constexpr char kClassName[] = "InstantCamera1394";
    static constexpr const char* kSourceFile = SourceFiles::kInstantCamera1394;
    static constexpr const wchar_t* kMemberName = L"m_camera1394";

    struct Classes {
#define ORV_1394_CLASS(Name, Interface, SdkEnumeration, Kind, Class) using Name = Parameters::Class##1394;
        ORV_ENUMERATION_CLASSES(ORV_1394_CLASS)
#undef ORV_1394_CLASS
        using TestImage = Parameters::TestImageWrapper1394;
        using MaxTestImage = Parameters::MaxTestImageWrapper1394;
    };

    // The family has no such features: both do nothing at all, whatever the camera object's
    // state (even without an SDK camera).
    static void ApplyCameraInterfaceSettings(SdkCamera* /*camera*/, const CameraInterfaceSettings& /*settings*/) {}
    static void RemoveFactoryLimitGain(SdkCamera* /*camera*/, bool /*remove*/) {}
};

extern template class InstantCamera<Ieee1394>;

using InstantCamera1394 = InstantCamera<Ieee1394>;

}  // namespace Orvane::Cameras
