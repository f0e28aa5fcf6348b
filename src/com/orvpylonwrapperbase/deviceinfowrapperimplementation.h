// The application's view of the SDK camera's device information, read anew on every call.
#pragma once

#include <string>

#include <pylon/DeviceInfo.h>

#include "orvpylonwrapper3x/instantcamerawrapperbase.h"

namespace Orvane::Cameras {

class DeviceInfoWrapperImplementation final : public DeviceInfoWrapper {
public:
    // The information belongs to the SDK camera, which the camera object keeps alive longer.
    explicit DeviceInfoWrapperImplementation(const Pylon::CDeviceInfo* deviceInfo) noexcept
        : m_deviceInfo(deviceInfo) {}

    std::string GetModelName() override;
    std::string GetFriendlyName() override;

    // The SDK's own information, for the library's device listing (ListDevices' entries).
    const Pylon::CDeviceInfo& GetSdkDeviceInfo() const noexcept { return *m_deviceInfo; }

private:
    const Pylon::CDeviceInfo* m_deviceInfo;
};

}  // namespace Orvane::Cameras
