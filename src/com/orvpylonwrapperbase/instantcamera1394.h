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
#define ORV_1394_CLASS(Kind, Getter, Interface, Feature, Class) ORV_CAMERA_FAMILY_CLASS_##Kind(Class, 1394)
        ORV_CAMERA_GETTERS(ORV_1394_CLASS)
#undef ORV_1394_CLASS
    };

    // The family has no such features: both do nothing at all, whatever the camera object's
    // state (even without an SDK camera).
    static void ApplyCameraInterfaceSettings(SdkCamera* /*camera*/, const CameraInterfaceSettings& /*settings*/) {}
    static void RemoveFactoryLimitGain(SdkCamera* /*camera*/, bool /*remove*/) {}
};

extern template class InstantCamera<Ieee1394>;

using InstantCamera1394 = InstantCamera<Ieee1394>;

}  // namespace Orvane::Cameras
