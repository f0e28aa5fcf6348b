// The GigE camera object, and the two operations only GigE cameras have.
#include "com/orvpylonwrapperbase/instantcameragige.h"

namespace Orvane::Cameras {

template class InstantCamera<GigE>;

void GigE::ApplyCameraInterfaceSettings(SdkCamera* camera, const CameraInterfaceSettings& settings) {
    const Diagnostics::SourceSite site = ORV_SITE_IN(kSourceFile, "InstantCameraGigE::ApplyCameraInterfaceSettings");
    Diagnostics::GuardCameraCall(site, camera, kMemberName, [&] {
        // The selector goes before each stream-channel feature, whatever it holds already. A
        // camera without one has a single stream channel, which the features address directly.
        const bool selects = camera->GevStreamChannelSelector.IsValid();
        if (selects)
            camera->GevStreamChannelSelector.SetValue(Basler_GigECamera::GevStreamChannelSelector_StreamChannel0,
                                                      true);
        camera->GevSCPSPacketSize.SetValue(std::int64_t{settings.PacketSize}, true);
        if (selects)
            camera->GevStreamChannelSelector.SetValue(Basler_GigECamera::GevStreamChannelSelector_StreamChannel0,
                                                      true);
        camera->GevSCPD.SetValue(std::int64_t{settings.InterPacketDelay}, true);
    });
}

void GigE::RemoveFactoryLimitGain(SdkCamera* camera, bool remove) {
    const Diagnostics::SourceSite site = ORV_SITE_IN(kSourceFile, "InstantCameraGigE::RemoveFactoryLimitGain");
    Diagnostics::GuardCameraCall(site, camera, kMemberName, [&] {
        camera->ParameterSelector = Basler_GigECamera::ParameterSelector_Gain;
        camera->RemoveLimits = remove;
    });
}

}  // namespace Orvane::Cameras
