// The transport-layer factory: device enumeration and creation over every transport.
#pragma once

#include <cstddef>

#include <pylon/DeviceInfo.h>
#include <pylon/PylonBase.h>
#include <pylon/PylonDevice.h>

namespace Pylon {

class CTlFactory {
public:
    static CTlFactory& GetInstance();

    // Fills the list in the transports' order; addToList == false replaces its content.
    // Returns the number of devices this call found.
    std::size_t EnumerateDevices(DeviceInfoList& list, bool addToList = false);

    // The first device whose properties match every property set in the filter (an empty
    // filter matches any device); RuntimeException when none does.
    IPylonDevice* CreateFirstDevice(const CDeviceInfo& filter = CDeviceInfo());

    // Stops grabbing, closes and frees the device; null does nothing. A device attached to a
    // camera is refused (the camera owns it: use the camera's DestroyDevice or DetachDevice),
    // and so is a pointer this factory did not create.
    void DestroyDevice(IPylonDevice* device);

    CTlFactory(const CTlFactory&) = delete;
    CTlFactory& operator=(const CTlFactory&) = delete;

private:
    friend void PylonTerminate(bool);

    CTlFactory() = default;
    // Before the runtime destroys every device at the last termination: cameras give up
    // their devices, the devices left over become empty shells that DestroyDevice frees.
    void ReleaseDevicesForTermination();
};

}  // namespace Pylon
