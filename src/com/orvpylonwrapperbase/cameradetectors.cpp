// Camera detection by user-defined name, device class and device count, and by serial number.
#include "com/orvpylonwrapperbase/cameradetectors.h"

#include <string_view>

#include <pylon/PylonIncludes.h>

#include "com/orvpylonwrapperbase/instantcamera1394.h"
#include "com/orvpylonwrapperbase/instantcameragige.h"
#include "orvpylonwrapper3xstringids.h"
#include "tools/common/diagnostics/orvlocation.h"
#include "tools/common/text/casefolding.h"

namespace Orvane::Detection {
namespace {

constexpr const char* kGigEDeviceClass = "BaslerGigE";
constexpr const char* k1394DeviceClass = "Basler1394";

// Creates the first device matching the information, the SDK camera of the family on it
// (which refuses a device of the other family) and the camera object around it.
template <typename SdkCamera, typename CameraObject>
void BuildCamera(const Pylon::CDeviceInfo& info, CameraSlot& slot) {
    // Raises an SDK exception when no device matches, which is how the GigE and 1394 detectors
    // learn that no camera of their family is there. The slot is assigned last, so a failure on
    // the way leaves its content alone.
    Pylon::IPylonDevice* device = Pylon::CTlFactory::GetInstance().CreateFirstDevice(info);
    auto sdkCamera = std::make_unique<SdkCamera>(device);
    // The camera object owns the SDK camera from the start, even when its constructor fails.
    slot = std::make_unique<CameraObject>(sdkCamera.release());
}

void BuildGigECamera(const Pylon::CDeviceInfo& info, CameraSlot& slot) {
    BuildCamera<Pylon::CBaslerGigEInstantCamera, Cameras::InstantCameraGigE>(info, slot);
}

void Build1394Camera(const Pylon::CDeviceInfo& info, CameraSlot& slot) {
    BuildCamera<Pylon::CBasler1394InstantCamera, Cameras::InstantCamera1394>(info, slot);
}

// Only the class is set, so as a filter this matches every device of that class and creation takes
// the first.
Pylon::CDeviceInfo DeviceOfClass(const char* deviceClass) {
    Pylon::CDeviceInfo info;
    info.SetDeviceClass(deviceClass);
    return info;
}

Pylon::DeviceInfoList EnumerateDevices() {
    Pylon::DeviceInfoList devices;
    Pylon::CTlFactory::GetInstance().EnumerateDevices(devices, false);
    return devices;
}

// The user-defined name up to its terminating zero, read in place: the name walk visits every
// device of a detection, and a copy of each name would cost two allocations per device.
std::string_view UserDefinedName(const Pylon::CDeviceInfo& device) {
    const Pylon::CInfoBase::Properties& properties = device.GetProperties();
    const auto found = properties.find("UserDefinedName");
    return found == properties.end() ? std::string_view() : std::string_view(found->second.c_str());
}

bool BeginsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The location is passed in so that the exception names the detector and not this helper.
[[noreturn]] void ThrowDetectionError(std::uint32_t id, const std::wstring& location) {
    COrvException exception(StringId{id});
    exception.SetSource(location);
    exception.Throw();
}

}  // namespace

bool DetectCameraGigE(const std::string& cameraName, CameraSlot& slot) {
    try {
        // An empty name would match the first device of whatever class, so it goes straight to the
        // class filter below.
        if (!cameraName.empty()) {
            for (const Pylon::CDeviceInfo& device : EnumerateDevices()) {
                if (!BeginsWith(UserDefinedName(device), cameraName)) continue;
                // The first match is final: if building on it fails, the catch below ends the
                // detection without trying later devices or the class filter.
                BuildGigECamera(device, slot);
                return true;
            }
        }
        // Also reached when a name was given but no device carries it, so the caller may get a
        // camera of another name.
        BuildGigECamera(DeviceOfClass(kGigEDeviceClass), slot);
        return true;
    } catch (const GenICam::GenericException&) {
        // The false lets DetectCamera go on to the IEEE 1394 detector.
        return false;
    }
}

bool DetectCamera1394(CameraSlot& slot) {
    try {
        Build1394Camera(DeviceOfClass(k1394DeviceClass), slot);
        return true;
    } catch (const GenICam::GenericException&) {
        return false;
    }
}

bool DetectCameraBySerialNumber(const std::string& serialNumber, CameraSlot& slot) {
    for (const Pylon::CDeviceInfo& device : EnumerateDevices()) {
        if (device.GetSerialNumber().c_str() != serialNumber) continue;
        // The GigE family refuses any class but its own with an SDK error.
        if (device.GetDeviceClass() == k1394DeviceClass)
            Build1394Camera(device, slot);
        else
            BuildGigECamera(device, slot);
        return true;
    }
    return false;
}

bool DetectCameraOrvVideoBCAM(const std::string& cameraName, const std::string& mainCameraName,
                              const std::string& auxiliaryCameraName, CameraSlot& slot) {
    const Pylon::DeviceInfoList devices = EnumerateDevices();
    // With no device at all even a main request ends quietly, without kMsgCameraNotFound.
    if (devices.empty()) return false;
    const bool mainRequest = cameraName == mainCameraName;

    // A main request takes the first IEEE 1394 device whatever its name, before the device count
    // or any name is looked at.
    if (mainRequest) {
        for (const Pylon::CDeviceInfo& device : devices) {
            if (device.GetDeviceClass() != k1394DeviceClass) continue;
            Build1394Camera(device, slot);
            return true;
        }
    }
    if (devices.size() == 1) {
        const Pylon::CDeviceInfo& device = devices.front();
        // Tested before the kind of request matters, so a lone auxiliary camera raises the error
        // for other requests too.
        if (Text::EqualsIgnoringCase(UserDefinedName(device), auxiliaryCameraName))
            ThrowDetectionError(kMsgAuxiliaryCameraAsMain, ORV_LOCATION("DetectCameraOrvVideoBCAM"));
        // The name is not compared here: a lone device serves a main request under any name but
        // the auxiliary one. For other requests the slot stays as it was although the result is
        // true, so callers must look at the slot as well.
        if (mainRequest) BuildGigECamera(device, slot);
        return true;
    }
    for (const Pylon::CDeviceInfo& device : devices) {
        if (!Text::EqualsIgnoringCase(UserDefinedName(device), cameraName)) continue;
        BuildGigECamera(device, slot);
        return true;
    }
    // Only a main request treats a missing name as an error; for others DetectCameraEx returns a
    // null pointer.
    if (mainRequest) ThrowDetectionError(kMsgCameraNotFound, ORV_LOCATION("DetectCameraOrvVideoBCAM"));
    return false;
}

}  // namespace Orvane::Detection
