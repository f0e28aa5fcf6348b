// Helpers of the camera object tests: the SDK runtime as a detection call holds it, on an
// emulation description of tests/fixtures/wrapper with a trace of the test's own, camera
// objects built as the detectors build them, and an SDK handler that tells when the bridge is
// done with a notification.
#pragma once

#include <memory>
#include <string>

#include <pylon/PylonIncludes.h>

#include "com/orvpylonwrapperbase/instantcamera1394.h"
#include "com/orvpylonwrapperbase/instantcameragige.h"
#include "com/orvpylonwrapperbase/pylonlib.h"
#include "errorlocation.h"
#include "support/cameraemulation.h"
#include "support/fixtures.h"
#include "support/sdksession.h"
#include "support/waiting.h"

namespace WrapperBaseTesting {

// The runtime reference that a detection call holds, on a fixture of tests/fixtures/wrapper.
class EmulatedCameras : public OrvTest::CameraEmulation {
public:
    explicit EmulatedCameras(const std::string& fixture)
        : CameraEmulation(OrvTest::FixturePath(fixture)), m_runtime(Orvane::SdkRuntime::PylonLib::Acquire()) {}

    // The device of that serial number, an SDK camera on it and the camera object owning
    // that; sdkCamera, if given, receives the SDK camera (still owned by the camera object).
    template <typename CameraObject>
    std::unique_ptr<CameraObject> Make(const std::string& serial,
                                       typename CameraObject::SdkCamera** sdkCamera = nullptr) const {
        auto* camera = new typename CameraObject::SdkCamera(OrvTest::CreateDevice(serial));
        if (sdkCamera != nullptr) *sdkCamera = camera;
        return std::make_unique<CameraObject>(camera);
    }

    // Lets the camera objects hold the last references.
    void ReleaseRuntime() { m_runtime.reset(); }

private:
    std::shared_ptr<Orvane::SdkRuntime::PylonLib> m_runtime;
};

// An SDK handler of the test's own, registered after the camera object's bridge: the SDK
// calls the handlers of one notification in their order, so once this one has seen a
// notification, the bridge is done with it. Must outlive the SDK camera.
class SdkNotices : public Pylon::CImageEventHandler, public Pylon::CConfigurationEventHandler {
public:
    void RegisterWith(Pylon::CInstantCamera& camera) {
        camera.RegisterImageEventHandler(this, Pylon::RegistrationMode_Append, Pylon::Cleanup_None);
        camera.RegisterConfiguration(this, Pylon::RegistrationMode_Append, Pylon::Cleanup_None);
    }
    void OnImageGrabbed(Pylon::CInstantCamera& /*camera*/, const Pylon::CGrabResultPtr& /*grabResult*/) override {
        images.Add();
    }
    void OnCameraDeviceRemoved(Pylon::CInstantCamera& /*camera*/) override { removals.Add(); }

    OrvTest::Recorder<int> images;
    OrvTest::Recorder<int> removals;
};

}  // namespace WrapperBaseTesting
