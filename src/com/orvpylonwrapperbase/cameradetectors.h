// The detectors: each enumerates the attached devices through the SDK, chooses one by its
// rules and stores a camera object built on it in the caller's camera slot.
#pragma once

#include <memory>
#include <string>

#include "orvpylonwrapper3x/instantcamerawrapperbase.h"

namespace Orvane::Detection {

using CameraSlot = std::unique_ptr<InstantCameraWrapperBase>;

// A GigE camera whose user-defined name begins with cameraName (byte for byte), else the
// first GigE camera. SDK errors make it return false and leave the slot as it was.
bool DetectCameraGigE(const std::string& cameraName, CameraSlot& slot);

// The first IEEE 1394 camera; false on an SDK error.
bool DetectCamera1394(CameraSlot& slot);

// The device whose serial number equals serialNumber (whole, byte for byte), as a camera of
// its device class's family; false when no device has that serial number, with no fallback to
// another device. SDK errors pass on, a device of neither family included.
bool DetectCameraBySerialNumber(const std::string& serialNumber, CameraSlot& slot);

// The main/auxiliary camera rules; names compared whole and without regard to letter case
// (Text::EqualsIgnoringCase).
// Raises kMsgAuxiliaryCameraAsMain when the only device is the auxiliary camera and
// kMsgCameraNotFound when a main request finds no camera of its name among two or more. SDK
// errors pass on.
bool DetectCameraOrvVideoBCAM(const std::string& cameraName, const std::string& mainCameraName,
                              const std::string& auxiliaryCameraName, CameraSlot& slot);

}  // namespace Orvane::Detection
