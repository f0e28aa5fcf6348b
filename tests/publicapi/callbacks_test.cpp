// The application's callbacks as an application meets them: only the public header and the
// shared library, on emulated cameras. An application may destroy the camera from inside
// either of its callbacks; the callback runs on to its end.
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/cameraemulation.h"
#include "support/waiting.h"

namespace {

using OrvTest::CameraEmulation;
using OrvTest::Recorder;

// "Gone" is removed after three images.
const char* const kCameras = R"({ "devices": [
    { "deviceClass": "BaslerGigE", "userDefinedName": "Gone", "serialNumber": "61000001",
      "features": { "Width": { "value": 64 }, "Height": { "value": 48 }, "ExposureTimeAbs": { "value": 100.0 } },
      "removeAfterFrames": 3 },
    { "deviceClass": "BaslerGigE", "userDefinedName": "Other", "serialNumber": "61000002" } ] })";

enum class Callback { Image, Removal };

TEST(CallbacksTest, TheCameraMayBeDestroyedFromInsideItsOwnCallback) {
    struct Case {
        Callback callback;
        bool openedTwice;       // each notification reaches the camera twice
        bool otherCameraAlive;  // else the destruction terminates the SDK from inside the callback
    } const cases[] = {
        {Callback::Removal, false, false}, {Callback::Removal, true, false}, {Callback::Removal, false, true},
        {Callback::Image, false, false},   {Callback::Image, true, false},   {Callback::Image, false, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.callback == Callback::Image ? "image" : "removal") +
                                 (c.openedTwice ? ", opened twice" : "") +
                                 (c.otherCameraAlive ? ", another camera alive" : "");
        const CameraEmulation cameras = CameraEmulation::WithDescription(kCameras);
        std::unique_ptr<InstantCameraWrapperBase> other = c.otherCameraAlive ? DetectCamera("Other") : nullptr;
        std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera("Gone");
        ASSERT_TRUE(camera) << what;
        // The callback destroys the camera once this thread is done with it, then goes on
        // using what it captured.
        Recorder<int> armed;
        Recorder<std::string> calls;
        const auto destroy = [&camera, &armed, &calls, note = std::string("destroyed")] {
            if (!armed.WaitFor(1)) return;
            camera.reset();
            calls.Add(note);
        };
        if (c.callback == Callback::Removal) {
            camera->SetCameraDeviceRemovedCallback(destroy);
        } else {
            camera->SetImageGrabbedCallback([destroy, images = 0](GrabResultWrapper& /*image*/) mutable {
                if (++images == 2) destroy();
            });
        }
        camera->Open();
        if (c.openedTwice) camera->Open();
        camera->StartGrabbing();
        armed.Add();
        ASSERT_TRUE(calls.WaitFor(1)) << what;
        EXPECT_FALSE(camera) << what;
        EXPECT_EQ(cameras.TraceLinesOf({"DestroyDevice"}), std::vector<std::string>{"DestroyDevice\t61000001"}) << what;
        EXPECT_EQ(cameras.TraceLinesOf({"PylonTerminate"}).size(), c.otherCameraAlive ? 0U : 1U) << what;
        // The SDK serves the next detection as ever.
        EXPECT_TRUE(DetectCamera("Other")) << what;
        EXPECT_EQ(calls.Count(), 1U) << what;
    }
}

// An application that retries Open after "Device is busy" gets each image once.
TEST(CallbacksTest, ImagesArriveOnceAfterOpenWasRetried) {
    const CameraEmulation cameras = CameraEmulation::WithDescription(R"({ "devices": [
        { "deviceClass": "BaslerGigE", "userDefinedName": "Busy",
          "features": { "Width": { "value": 64 }, "Height": { "value": 48 } },
          "faults": { "Open": { "message": "Device is busy", "times": 3 } } } ] })");
    const std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera("Busy");
    ASSERT_TRUE(camera);
    Recorder<int> images;
    camera->SetImageGrabbedCallback([&images](GrabResultWrapper& /*image*/) { images.Add(); });
    int refusals = 0;
    for (bool opened = false; !opened && refusals < 10;) {
        try {
            camera->Open();
            opened = true;
        } catch (const Orvane::COrvException& error) {
            EXPECT_EQ(error.GetDescription(), L"Device is busy");
            ++refusals;
        }
    }
    EXPECT_EQ(refusals, 3);
    camera->StartGrabbing(5);
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return !camera->IsGrabbing(); }));
    camera->StopGrabbing();  // returns once the last image was delivered
    EXPECT_EQ(images.Count(), 5U);
}

}  // namespace
