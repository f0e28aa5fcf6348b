// Tests through the SDK's client API.
#include "support/sdksession.h"

namespace OrvTest {

// Wraps SDK initialisation in the emulation: the base sets the variables before PylonInitialize,
// and PylonTerminate runs before the base removes its files.
SdkSession::SdkSession(const std::string& setting) : CameraEmulation(setting) { Pylon::PylonInitialize(); }

SdkSession::~SdkSession() { Pylon::PylonTerminate(); }

Pylon::IPylonDevice* CreateDevice(const std::string& serialNumber) {
    Pylon::CDeviceInfo filter;
    filter.SetSerialNumber(serialNumber.c_str());
    return Pylon::CTlFactory::GetInstance().CreateFirstDevice(filter);
}

}  // namespace OrvTest
