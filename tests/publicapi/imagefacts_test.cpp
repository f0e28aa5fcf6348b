// The facts of each grabbed image (Orvane::GetImageFacts) on an emulated camera: sizes, place
// and format as set, frame numbers consecutive, both clocks increasing.
#include <orvpylonwrapper3x/orvimagefacts.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/cameraemulation.h"
#include "support/hresult.h"
#include "support/waiting.h"

namespace {

using OrvTest::CameraEmulation;
using OrvTest::Hresult;

// Grabs images from one emulated camera under two settings and compares the facts of each image
// with the settings, with the image's own size and with the image before it. GrabFacts collects
// the facts inside the image callback and hands them back once grabbing has stopped, so the checks
// run on copies in the test's thread. The block number is carried from one grab to the next, while
// the image number starts again. The remaining tests pass a result that no camera delivered and
// check the error in both languages.
const char* const kCameras = R"({ "devices": [
    { "deviceClass": "BaslerGigE", "userDefinedName": "Facts", "serialNumber": "62000101",
      "features": { "ExposureTimeAbs": { "value": 100.0 } } } ] })";

constexpr int kImages = 12;

// Keeps the size the image itself reported next to the facts, so that the two can be compared
// after the callback has returned.
struct Grabbed {
    Orvane::ImageFacts facts;
    std::uint64_t size;
};

// Grabs kImages with the camera's current settings and keeps each image's facts.
std::vector<Grabbed> GrabFacts(InstantCameraWrapperBase& camera) {
    // The callback holds this local recorder by reference, so the callback must be removed before
    // the function returns.
    OrvTest::Recorder<Grabbed> images;
    camera.SetImageGrabbedCallback([&images](GrabResultWrapper& image) {
        images.Add({Orvane::GetImageFacts(image), image.GetImageSize()});
    });
    camera.StartGrabbing(kImages);
    // EXPECT rather than ASSERT: the function returns a value, and after a timeout the grab must
    // still be stopped and the callback removed. The caller checks the number of images.
    EXPECT_TRUE(images.WaitFor(kImages));
    camera.StopGrabbing();
    camera.SetImageGrabbedCallback(nullptr);
    return images.Values();
}

TEST(ImageFactsTest, EachImageHasTheSettingsAndTheClocksOfItsFrame) {
    const CameraEmulation cameras = CameraEmulation::WithDescription(kCameras);
    std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera("Facts");
    ASSERT_TRUE(camera);
    camera->Open();

    // The second setting changes every field, so a fact left over from the first grab would be
    // noticed.
    struct Setting {
        std::int64_t width, height, offsetX, offsetY;
        PixelFormats format;
        const char* formatName;
        std::uint32_t formatNumber;
        std::uint64_t bytesPerPixel;
    } const settings[] = {
        {64, 48, 0, 0, PixelFormat_Mono8, "Mono8", 0x01080001, 1},
        {32, 16, 16, 32, PixelFormat_YUV422Packed, "YUV422Packed", 0x0210001F, 2},
    };
    std::uint64_t lastBlockId = 0;
    for (const Setting& s : settings) {
        camera->GetWidth().PutValue(s.width);
        camera->GetHeight().PutValue(s.height);
        camera->GetOffsetX().PutValue(s.offsetX);
        camera->GetOffsetY().PutValue(s.offsetY);
        camera->GetPixelFormat().PutValue(s.format);
        const std::vector<Grabbed> grabbed = GrabFacts(*camera);
        ASSERT_EQ(grabbed.size(), std::size_t{kImages}) << s.formatName;
        for (std::size_t i = 0; i < grabbed.size(); ++i) {
            const Orvane::ImageFacts& f = grabbed[i].facts;
            SCOPED_TRACE(std::string(s.formatName) + " image " + std::to_string(i));
            EXPECT_EQ(f.width, s.width);
            EXPECT_EQ(f.height, s.height);
            EXPECT_EQ(f.offsetX, s.offsetX);
            EXPECT_EQ(f.offsetY, s.offsetY);
            EXPECT_EQ(f.pixelFormat, s.formatName);
            EXPECT_EQ(f.pixelFormatValue, s.formatNumber);
            EXPECT_EQ(f.payloadSize, grabbed[i].size);
            // 64 * 48 * 1 gives 3072 bytes for the first setting, 32 * 16 * 2 gives 1024 for the
            // second.
            EXPECT_EQ(f.payloadSize, std::uint64_t(s.width * s.height) * s.bytesPerPixel);
            // Starts at 1 again with each StartGrabbing, unlike the block number, which runs from
            // 1 to 12 in the first grab and from 13 to 24 in the second.
            EXPECT_EQ(f.imageNumber, i + 1);
            // The camera's frame numbers go on across grabs; its clock counts nanoseconds.
            EXPECT_EQ(f.blockId, lastBlockId + 1);
            lastBlockId = f.blockId;
            EXPECT_EQ(f.cameraTickFrequency, 1000000000U);
            ASSERT_TRUE(f.cameraTimeStampNanoseconds.has_value());
            // At 1000000000 ticks a second one tick is one nanosecond, so both values must be
            // equal without any scaling.
            EXPECT_EQ(*f.cameraTimeStampNanoseconds, f.cameraTimeStamp);
            // The clocks are compared within one grab only, as the first image has no predecessor
            // in this vector.
            if (i == 0) continue;
            const Orvane::ImageFacts& before = grabbed[i - 1].facts;
            EXPECT_GT(f.cameraTimeStamp, before.cameraTimeStamp);
            EXPECT_GT(f.hostTimeStamp, before.hostTimeStamp);
        }
    }
    camera->Close();
}

// A result of the application's own making is no image of a camera.
class ForeignResult final : public GrabResultWrapper {
public:
    // Reports success, so that the refusal cannot be put down to a failed grab.
    bool GrabSucceeded() override { return true; }
    void* GetBuffer() override { return nullptr; }
    std::uint64_t GetImageSize() override { return 0; }
    std::wstring GetErrorDescription() override { return {}; }
    std::shared_ptr<void> GetSharedBuffer() override { return {}; }
};

// The module exception GetImageFacts raises for a result of the application's own making.
Orvane::COrvException ForeignResultError() {
    ForeignResult foreign;
    try {
        Orvane::GetImageFacts(foreign);
    } catch (const Orvane::COrvException& error) {
        return error;
    }
    ADD_FAILURE() << "no exception";
    // Reached only after the failure is recorded; it gives the callers an object to compare.
    return Orvane::COrvException(std::wstring(L"no exception"));
}

TEST(ImageFactsTest, AForeignResultIsTheModuleException) {
    const Orvane::COrvException error = ForeignResultError();
    EXPECT_EQ(error.GetCode(), Hresult(0x8043600C));
    EXPECT_EQ(error.GetDescription(), L"The grab result was not handed out by the image callback of a camera object.");
    EXPECT_NE(error.GetSource().find(L"Function: 'GetImageFacts()'"), std::wstring::npos) << error.GetSource();
}

// The store of this test program's German run selects German.
TEST(ImageFactsGermanTest, AForeignResultInGerman) {
    // The description is compared whole, so the German text must stand alone without an English
    // part.
    EXPECT_EQ(ForeignResultError().GetDescription(),
              L"Das Aufnahmeergebnis stammt nicht aus dem Bild-Callback eines Kameraobjekts.");
}

}  // namespace
