// Tests through the SDK's client API: an initialised SDK on emulated cameras with a trace of
// the test's own, and devices by serial number.
#pragma once

#include <string>

#include <pylon/PylonIncludes.h>

#include "support/cameraemulation.h"

namespace OrvTest {

// PylonInitialize on the emulation setting (a description file or "default"), PylonTerminate
// at the end, which forgets every value written: each test starts from the description.
class SdkSession : public CameraEmulation {
public:
    explicit SdkSession(const std::string& setting);
    ~SdkSession();
    SdkSession(const SdkSession&) = delete;
    SdkSession& operator=(const SdkSession&) = delete;
};

// The first device of that serial number, for a camera to own.
Pylon::IPylonDevice* CreateDevice(const std::string& serialNumber);

}  // namespace OrvTest
