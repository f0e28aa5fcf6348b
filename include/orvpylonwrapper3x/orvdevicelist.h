// The attached devices as the SDK enumerates them, the camera on one of them by its serial
// number, and the device a camera object stands on: for tools that show what is there, pick a
// camera for sure and check which camera a detection picked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvexport.h"

class InstantCameraWrapperBase;

namespace Orvane {

// One device; the texts are UTF-8, as the device reports them (no narrowing).
struct DeviceListEntry {
    std::string deviceClass;  // "BaslerGigE" or "Basler1394"
    std::string userDefinedName;
    std::string modelName;
    std::string serialNumber;
    std::string ipAddress;   // GigE Vision devices only, else empty
    std::string macAddress;  // GigE Vision devices only, else empty
    // The device's name for people, "Line 2 (41000002)", whole: the camera object's
    // GetFriendlyName narrows it to one byte per UTF-16 code unit for its older callers.
    std::string friendlyName;
};

// Every attached device in the SDK's order. Initialises the SDK for the call (or uses the
// runtime a camera object holds); SDK errors leave as the module exception, a missing SDK
// runtime as the library's driver-not-found message.
ORV_API std::vector<DeviceListEntry> ListDevices();

// The camera on the device whose serial number is exactly serialNumber (whole, letter case
// counts), like DetectCamera's result; empty when no device has that serial number: never
// another camera. An empty serialNumber, SDK errors and a missing SDK runtime leave as the
// module exception, as in the detection functions.
ORV_API std::unique_ptr<InstantCameraWrapperBase> DetectCameraBySerialNumber(const std::string& serialNumber);

// The device of a camera object that the detection functions returned.
ORV_API DeviceListEntry GetCameraDevice(InstantCameraWrapperBase& camera);

}  // namespace Orvane
