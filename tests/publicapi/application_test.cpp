// An application's road through the library, with nothing but the public headers and the
// library it links: detect an emulated camera by name, grab ten images, store German as the
// user's language, and find the messages of a program started afterwards in German.
#include <orvpylonwrapper3x/orvlanguage.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "support/cameraemulation.h"
#include "support/waiting.h"

namespace {

using OrvTest::CameraEmulation;

const char* const kCameras = R"({ "devices": [
    { "deviceClass": "BaslerGigE", "userDefinedName": "Line Camera", "serialNumber": "71000001",
      "features": { "Width": { "value": 64 }, "Height": { "value": 48 }, "ExposureTimeAbs": { "value": 100.0 } } },
    { "deviceClass": "BaslerGigE", "userDefinedName": "Other", "serialNumber": "71000002" } ] })";

// Runs in a program of its own, started after the language was stored: a detection that finds
// no camera of the name raises the German text.
[[noreturn]] void ExitUnlessMessagesAreGerman() {
    const CameraEmulation cameras = CameraEmulation::WithDescription(kCameras);
    try {
        DetectCameraEx("nobody", "nobody", "aux");
        std::cerr << "no exception\n";
    } catch (const Orvane::COrvException& error) {
        if (error.GetDescription().rfind(L"Kann keine Digitalkamera erkennen.", 0) == 0) std::exit(0);
        std::wcerr << L"not German: " << error.GetDescription() << L'\n';
    }
    std::exit(1);
}

TEST(ApplicationTest, DetectsGrabsAndSpeaksTheStoredLanguage) {
    {
        const CameraEmulation cameras = CameraEmulation::WithDescription(kCameras);
        const std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera("Line");
        ASSERT_TRUE(camera);
        OrvTest::Recorder<std::uint64_t> sizes;
        camera->SetImageGrabbedCallback(
            [&sizes](GrabResultWrapper& image) { sizes.Add(image.GrabSucceeded() ? image.GetImageSize() : 0); });
        camera->Open();
        camera->StartGrabbing(10);
        ASSERT_TRUE(sizes.WaitFor(10));
        camera->StopGrabbing();
        camera->Close();
        EXPECT_EQ(sizes.Values(), std::vector<std::uint64_t>(10, std::uint64_t{64} * 48));
    }
    Orvane::StoreLanguage(1031);
    EXPECT_EQ(Orvane::GetStoredLanguage(), 1031U);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitUnlessMessagesAreGerman(), ::testing::ExitedWithCode(0), "");
    Orvane::StoreLanguage(0);
}

}  // namespace
