// Grabbing through the camera object and the event bridge on emulated cameras: what the SDK is
// asked, what reaches the callbacks, grab results of failed grabs and failing SDK calls, and
// device removal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cameratestsupport.h"
#include "support/raisedexception.h"

namespace Orvane::Cameras {
namespace {

using Orvane::COrvException;
using OrvTest::RaisedBy;
using OrvTest::Recorder;
using OrvTest::TraceLine;
using OrvTest::WaitUntil;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using WrapperBaseTesting::EmulatedCameras;
using WrapperBaseTesting::LocatedAt;

// 64 times 48 gives 3072, the size expected of every image. The first factor is already 64 bits
// wide, so the product has the type GetImageSize is compared with.
constexpr std::uint64_t kImageSize = std::uint64_t{64} * 48;

// What one callback saw of its image.
struct Image {
    bool succeeded;
    // Stays 0 for a failed grab, just as hasBuffer stays false; the description in turn stays
    // empty for a successful one.
    std::uint64_t size;
    bool hasBuffer;
    std::wstring errorDescription;
    std::thread::id thread;
};

// Copies what the test needs into plain values while the callback runs, so that nothing refers to
// the grab result after it returns. It must be called inside the callback, because it also notes
// the current thread. Size and buffer are asked for only after a successful grab, the error text
// only after a failed one.
Image Inspect(GrabResultWrapper& result) {
    Image image{result.GrabSucceeded(), 0, false, L"", std::this_thread::get_id()};
    if (image.succeeded) {
        image.size = result.GetImageSize();
        image.hasBuffer = result.GetBuffer() != nullptr;
    } else {
        image.errorDescription = result.GetErrorDescription();
    }
    return image;
}

TEST(GrabbingTest, CountedGrabPassesTheCountAndDeliversEachImageOnTheGrabThread) {
    const EmulatedCameras cameras("camera-lifecycle.json");
    const std::string serial = "51000011";
    Recorder<Image> images;
    const auto camera = cameras.Make<InstantCameraGigE>(serial);
    // The lambda refers to the recorder, which is declared before the camera object and so
    // outlives it and its grab thread. The other tests here keep the same order.
    camera->SetImageGrabbedCallback([&images](GrabResultWrapper& result) { images.Add(Inspect(result)); });
    camera->Open();
    EXPECT_FALSE(camera->IsGrabbing());
    camera->StartGrabbing(5);
    ASSERT_TRUE(images.WaitFor(5));
    // Polled and not checked once, because the fifth image is recorded inside the callback, when
    // the SDK may not have ended the grab yet.
    ASSERT_TRUE(WaitUntil([&] { return !camera->IsGrabbing(); }));
    camera->Close();

    const std::vector<Image> seen = images.Values();
    // WaitFor only shows that five have arrived; this shows that no sixth one came before the
    // camera was closed.
    ASSERT_EQ(seen.size(), 5u);
    for (const Image& image : seen) {
        EXPECT_TRUE(image.succeeded);
        EXPECT_EQ(image.size, kImageSize);
        EXPECT_TRUE(image.hasBuffer);
        EXPECT_NE(image.thread, std::this_thread::get_id());
    }
    // The count reaches the SDK unchanged in a single call, so it is the SDK that ends the grab
    // after five images.
    EXPECT_THAT(cameras.TraceLinesOf({"StartGrabbing"}),
                ElementsAre(TraceLine({"StartGrabbing", serial, "5", "0", "0"})));
}

TEST(GrabbingTest, UncountedGrabRunsUntilStopped) {
    const EmulatedCameras cameras("camera-lifecycle.json");
    const std::string serial = "52000011";
    Recorder<Image> images;
    const auto camera = cameras.Make<InstantCamera1394>(serial);
    camera->SetImageGrabbedCallback([&images](GrabResultWrapper& result) { images.Add(Inspect(result)); });
    camera->Open();
    camera->StartGrabbing();
    EXPECT_TRUE(camera->IsGrabbing());
    ASSERT_TRUE(images.WaitFor(3));
    camera->StopGrabbing();
    // Checked without polling: once StopGrabbing has returned, the grab must be over.
    EXPECT_FALSE(camera->IsGrabbing());
    // The trace shows "-" where a counted grab has its number, so the overload without a count
    // must not pass one.
    EXPECT_THAT(cameras.TraceLinesOf({"StartGrabbing", "StopGrabbing"}),
                ElementsAre(TraceLine({"StartGrabbing", serial, "-", "0", "0"}), TraceLine({"StopGrabbing", serial})));
}

// An empty callback, never set or cleared again, drops the images without any failure.
TEST(GrabbingTest, ImagesWithoutCallbackAreDropped) {
    const EmulatedCameras cameras("camera-lifecycle.json");
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "never set");
        WrapperBaseTesting::SdkNotices notices;
        // Filled in by Make. The camera object deletes the SDK camera, so this pointer may be used
        // only while that object lives.
        Pylon::CBaslerGigEInstantCamera* sdkCamera = nullptr;
        const auto camera = cameras.Make<InstantCameraGigE>("51000011", &sdkCamera);
        if (cleared) {
            camera->SetImageGrabbedCallback([](GrabResultWrapper&) { ADD_FAILURE() << "cleared callback called"; });
            // Replaces the callback with an empty one, after which the first must not be called
            // again.
            camera->SetImageGrabbedCallback(ImageGrabbedCallback());
        }
        camera->Open();
        // A second observer directly on the SDK camera. With no callback to wait for, it is the
        // only sign that the images were delivered and then dropped.
        notices.RegisterWith(*sdkCamera);
        camera->StartGrabbing(3);
        ASSERT_TRUE(notices.images.WaitFor(3));
        // Calling an empty std::function throws std::bad_function_call, which the SDK would count
        // here; zero shows that the bridge tests the callback first.
        EXPECT_EQ(sdkCamera->GetGrabStatistics().handlerErrors, 0u);
    }
}

TEST(GrabbingTest, FailedGrabGivesFalseAndTheSdkDescription) {
    const EmulatedCameras cameras("camera-failframes.json");
    Recorder<Image> images;
    const auto camera = cameras.Make<InstantCameraGigE>("51000051");
    camera->SetImageGrabbedCallback([&images](GrabResultWrapper& result) { images.Add(Inspect(result)); });
    camera->Open();
    camera->StartGrabbing(4);
    ASSERT_TRUE(images.WaitFor(4));
    const std::vector<Image> seen = images.Values();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].succeeded);
    EXPECT_FALSE(seen[1].succeeded);
    // The accented letter arrives intact, since this text stays wide; the device information, by
    // contrast, is narrowed to bytes.
    EXPECT_EQ(seen[1].errorDescription, L"Frame incomplete \u00e9");
    EXPECT_TRUE(seen[2].succeeded);
    EXPECT_FALSE(seen[3].succeeded);
}

TEST(GrabbingTest, SdkFailureInAGrabResultCallIsTheModuleExceptionInsideTheCallback) {
    const EmulatedCameras cameras("camera-imagesizefault.json");
    // Holds an entry for each image, with an empty optional where the call raised nothing, so the
    // position tells which image failed.
    Recorder<std::optional<COrvException>> errors;
    const auto camera = cameras.Make<InstantCameraGigE>("51000061");
    camera->SetImageGrabbedCallback(
        [&errors](GrabResultWrapper& result) { errors.Add(RaisedBy<COrvException>([&] { result.GetImageSize(); })); });
    camera->Open();
    camera->StartGrabbing(2);
    ASSERT_TRUE(errors.WaitFor(2));
    const auto seen = errors.Values();
    ASSERT_TRUE(seen[0].has_value());
    EXPECT_EQ(seen[0]->GetCode(), COrvException::kGeneralError);
    EXPECT_EQ(seen[0]->GetDescription(), L"Lost frame");
    EXPECT_THAT(seen[0]->GetSource(),
                LocatedAt(L"GrabResultWrapperImplementation::GetImageSize", L"pylonwrapperbasedefinitions"));
    // The fault hits only the first image. The second gives its size normally, so one failing
    // result does not disturb those after it.
    EXPECT_FALSE(seen[1].has_value());
}

// A camera that refuses to stop once: the module exception with the SDK's text, images keep
// coming, and the next StopGrabbing stops it.
TEST(GrabbingTest, SdkFailureInStopGrabbingReachesTheCallerAndGrabbingGoesOn) {
    const EmulatedCameras cameras("camera-stopgrabbingfault.json");
    const std::string serial = "51000081";
    Recorder<int> images;
    const auto camera = cameras.Make<InstantCameraGigE>(serial);
    camera->SetImageGrabbedCallback([&images](GrabResultWrapper&) { images.Add(0); });
    camera->Open();
    camera->StartGrabbing();
    const auto error = RaisedBy<COrvException>([&] { camera->StopGrabbing(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->GetCode(), COrvException::kGeneralError);
    EXPECT_EQ(error->GetDescription(), L"Stream channel cannot stop");
    EXPECT_THAT(error->GetSource(), HasSubstr(L"Function: 'InstantCameraGigE::StopGrabbing()'"));
    EXPECT_TRUE(camera->IsGrabbing());
    // Waits for two more than have been recorded so far: with three present it waits for five. A
    // fixed number could be met by images from before the failed stop.
    ASSERT_TRUE(images.WaitFor(images.Values().size() + 2));
    camera->StopGrabbing();
    EXPECT_FALSE(camera->IsGrabbing());
    // Both attempts are in the trace and there is no third, so the camera object does not retry by
    // itself.
    EXPECT_THAT(cameras.TraceLinesOf({"StartGrabbing", "StopGrabbing"}),
                ElementsAre(TraceLine({"StartGrabbing", serial, "-", "0", "0"}), TraceLine({"StopGrabbing", serial}),
                            TraceLine({"StopGrabbing", serial})));
}

// The bridge catches nothing: what the callback throws reaches the SDK, which counts it.
TEST(GrabbingTest, ExceptionLeavingTheCallbackGoesToTheSdk) {
    const EmulatedCameras cameras("camera-lifecycle.json");
    const std::string serial = "51000011";
    Pylon::CBaslerGigEInstantCamera* sdkCamera = nullptr;
    const auto camera = cameras.Make<InstantCameraGigE>(serial, &sdkCamera);
    camera->SetImageGrabbedCallback([](GrabResultWrapper&) { throw std::runtime_error("from callback"); });
    camera->Open();
    camera->StartGrabbing(2);
    // Polled because the SDK counts the error on the grab thread, after the callback has been
    // left. Reaching two also shows that the first exception did not end the grab.
    ASSERT_TRUE(WaitUntil([&] { return sdkCamera->GetGrabStatistics().handlerErrors == 2; }));
    EXPECT_THAT(cameras.TraceLinesOf({"HandlerException"}),
                ElementsAre(TraceLine({"HandlerException", serial, "from callback"}),
                            TraceLine({"HandlerException", serial, "from callback"})));
}

TEST(DeviceRemovalTest, RemovalReachesTheCallbackOnce) {
    const EmulatedCameras cameras("camera-removal.json");
    Recorder<std::thread::id> removals;
    const auto camera = cameras.Make<InstantCameraGigE>("51000071");
    camera->SetCameraDeviceRemovedCallback([&removals] { removals.Add(std::this_thread::get_id()); });
    camera->Open();
    EXPECT_FALSE(camera->IsCameraDeviceRemoved());
    camera->StartGrabbing();
    ASSERT_TRUE(removals.WaitFor(1));
    EXPECT_TRUE(camera->IsCameraDeviceRemoved());
    camera->Close();
    // Counted only after Close, so that a second notice arriving during the shutdown would be seen
    // as well.
    EXPECT_EQ(removals.Values().size(), 1u);
    EXPECT_NE(removals.Values()[0], std::this_thread::get_id());
}

TEST(DeviceRemovalTest, RemovalWithoutCallbackDoesNothing) {
    const EmulatedCameras cameras("camera-removal.json");
    WrapperBaseTesting::SdkNotices notices;
    Pylon::CBaslerGigEInstantCamera* sdkCamera = nullptr;
    const auto camera = cameras.Make<InstantCameraGigE>("51000071", &sdkCamera);
    camera->Open();
    // With no callback to record the removal, the observer on the SDK camera gives the moment from
    // which the state can be checked.
    notices.RegisterWith(*sdkCamera);
    camera->StartGrabbing();
    ASSERT_TRUE(notices.removals.WaitFor(1));
    EXPECT_TRUE(camera->IsCameraDeviceRemoved());
    EXPECT_EQ(sdkCamera->GetGrabStatistics().handlerErrors, 0u);
}

}  // namespace
}  // namespace Orvane::Cameras
