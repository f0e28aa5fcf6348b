// A device created by the transport-layer factory: the runtime's device and its information.
#pragma once

#include <pylon/DeviceInfo.h>

namespace OrvSdk {
class IDevice;
}

namespace Pylon {

class CInstantCamera;

// Created by CTlFactory::CreateFirstDevice; destroyed through CTlFactory::DestroyDevice, or
// by the camera it is attached to with Cleanup_Delete.
class IPylonDevice {
public:
    IPylonDevice(const IPylonDevice&) = delete;
    IPylonDevice& operator=(const IPylonDevice&) = delete;

    const CDeviceInfo& GetDeviceInfo() const noexcept { return m_info; }

private:
    friend class CTlFactory;
    friend class CInstantCamera;

    IPylonDevice(OrvSdk::IDevice* device, CDeviceInfo info) : m_device(device), m_info(std::move(info)) {}
    ~IPylonDevice() = default;

    // The runtime's device; raises RuntimeException once the SDK was terminated under it.
    OrvSdk::IDevice& RuntimeDevice() const;

    OrvSdk::IDevice* m_device;  // null once the last PylonTerminate destroyed it
    CDeviceInfo m_info;
    CInstantCamera* m_camera = nullptr;  // the camera the device is attached to
};

}  // namespace Pylon
