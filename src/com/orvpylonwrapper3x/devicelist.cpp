// The device listing: the SDK's enumeration and a camera object's device as plain entries, and
// the detection by serial number.
#include "orvpylonwrapper3x/orvdevicelist.h"

#include <pylon/PylonIncludes.h>

#include "com/orvpylonwrapperbase/cameradetectors.h"
#include "com/orvpylonwrapperbase/deviceinfowrapperimplementation.h"
#include "com/orvpylonwrapperbase/pylonlib.h"
#include "com/orvpylonwrapperbase/sdkguard.h"
#include "orvpylonwrapper3x/orvexception.h"
#include "orvpylonwrapper3xstringids.h"

namespace Orvane {
namespace {

// A property the device does not report becomes an empty string, so callers need no separate case
// for it.
std::string Property(const Pylon::CDeviceInfo& device, const char* name) {
    GenICam::gcstring value;
    return device.GetPropertyValue(name, value) ? std::string(value.c_str()) : std::string();
}

DeviceListEntry EntryOf(const Pylon::CDeviceInfo& device) {
    DeviceListEntry entry;
    entry.deviceClass = device.GetDeviceClass().c_str();
    entry.userDefinedName = device.GetUserDefinedName().c_str();
    entry.modelName = device.GetModelName().c_str();
    entry.serialNumber = device.GetSerialNumber().c_str();
    // The GigE Vision transport's own properties; other devices lack them.
    entry.ipAddress = Property(device, "IpAddress");
    entry.macAddress = Property(device, "MacAddress");
    entry.friendlyName = device.GetFriendlyName().c_str();
    return entry;
}

}  // namespace

std::vector<DeviceListEntry> ListDevices() {
    return Diagnostics::GuardSdkCall(ORV_SITE("ListDevices"), [] {
        // Declared first and so released last: the SDK's device list is destroyed while the
        // runtime is still held.
        const std::shared_ptr<SdkRuntime::PylonLib> runtime = SdkRuntime::PylonLib::Acquire();
        Pylon::DeviceInfoList devices;
        // With false the SDK fills the list afresh instead of adding to what it holds.
        Pylon::CTlFactory::GetInstance().EnumerateDevices(devices, false);
        std::vector<DeviceListEntry> entries;
        entries.reserve(devices.size());
        for (const Pylon::CDeviceInfo& device : devices) entries.push_back(EntryOf(device));
        return entries;
    });
}

std::unique_ptr<InstantCameraWrapperBase> DetectCameraBySerialNumber(const std::string& serialNumber) {
    if (serialNumber.empty()) {
        // Devices that report no serial number would all match it.
        COrvException exception(StringId{kMsgEmptySerialNumber});
        exception.SetSource(Diagnostics::FormatLocation(ORV_SITE("DetectCameraBySerialNumber")));
        exception.Throw();
    }
    // The empty serial number was refused above, before the runtime is acquired or any device is
    // looked at.
    return Diagnostics::GuardSdkCall(
        ORV_SITE("DetectCameraBySerialNumber"), [&serialNumber]() -> Detection::CameraSlot {
            const std::shared_ptr<SdkRuntime::PylonLib> runtime = SdkRuntime::PylonLib::Acquire();
            // Declared after the runtime, so if the detection throws, whatever the slot holds goes
            // before the runtime is released. The slot is returned as the detection left it; no
            // check for a match is made here.
            Detection::CameraSlot slot;
            Detection::DetectCameraBySerialNumber(serialNumber, slot);
            return slot;
        });
}

DeviceListEntry GetCameraDevice(InstantCameraWrapperBase& camera) {
    // The pointer form of the cast gives null for a camera whose device info is of another class,
    // which becomes the library's own message below.
    const auto* info = dynamic_cast<const Cameras::DeviceInfoWrapperImplementation*>(&camera.GetDeviceInfo());
    if (!info) {
        COrvException exception(StringId{kMsgNotADetectedCamera});
        exception.SetSource(Diagnostics::FormatLocation(ORV_SITE("GetCameraDevice")));
        exception.Throw();
    }
    // Nothing is enumerated: the entry is built from the info the camera object already carries.
    // The pointer refers into that object, so the camera has to live until the call returns.
    return Diagnostics::GuardSdkCall(ORV_SITE("GetCameraDevice"), [info] { return EntryOf(info->GetSdkDeviceInfo()); });
}

}  // namespace Orvane
