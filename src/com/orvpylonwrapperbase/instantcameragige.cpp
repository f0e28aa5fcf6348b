// The GigE camera object, and the two operations only GigE cameras have.
#include "com/orvpylonwrapperbase/instantcameragige.h"

namespace Orvane::Cameras {

template class InstantCamera<GigE>;

void GigE::ApplyCameraInterfaceSettings(SdkCamera* camera, const CameraInterfaceSettings& settings) {
    const Diagnostics::SourceSite site = ORV_SITE_IN(kSourceFile, "InstantCameraGigE::ApplyCameraInterfaceSettings");
    Diagnostics::GuardCameraCall(site, camera, kMemberName, [&] {
        // The selector goes before each stream-channel feature, whatever it holds already. A
        // camera without one has a single stream channel, which the features address directly.
        auto& selector = camera->GevStreamChannelSelector;
        const auto selectChannel0 = [&selector] {
            if (selector.IsValid()) selector.SetValue(Basler_GigECamera::GevStreamChannelSelector_StreamChannel0, true);
        };
        selectChannel0();
        camera->GevSCPSPacketSize.SetValue(std::int64_t{settings.PacketSize}, true);
        selectChannel0();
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
