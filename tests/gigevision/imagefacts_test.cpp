// The facts of each image of a GigE Vision camera (Orvane::GetImageFacts), as the frames'
// leaders carry them, against Aravis's fake camera (fakecamera.h): sizes, place and format as
// set, frame ids consecutive, the camera's and the host's clocks increasing.
#include <orvpylonwrapper3x/orvimagefacts.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fakecamera.h"
#include "support/environment.h"

namespace {

using namespace std::chrono_literals;

// Checks that the facts reported for grabbed images match the settings made on the camera. The
// fixture starts a fake camera on the loopback address, and the test then sets a pixel format,
// size and offset per case and grabs a fixed number of images. The image callback stores each
// image's facts under a lock while the test thread waits for the count. Comparison starts only
// once grabbing has stopped and the camera is closed.
constexpr const char* kSerial = "21990007";
constexpr const char* kName = "GigE-Facts";
constexpr int kImages = 8;

// Both vectors grow together under the mutex, so one index means the same image in each. They are
// public and read without the lock, which relies on no more images arriving by then.
class FactsOfImages {
public:
    void Take(GrabResultWrapper& image) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_facts.push_back(Orvane::GetImageFacts(image));
        m_succeeded.push_back(image.GrabSucceeded());
        m_changed.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is tested before sleeping, so images that came earlier count too; after 60
        // seconds without enough of them the result is false.
        return m_changed.wait_for(lock, 60s, [&] { return m_facts.size() >= count; });
    }

    std::vector<Orvane::ImageFacts> m_facts;
    std::vector<bool> m_succeeded;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

class ImageFactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_REQUIRE_GIGE_PEER();
        m_discovery.emplace("ORV_GIGE_DISCOVERY", "127.0.0.1");
        m_camera.emplace(kSerial, kName);
        // A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(m_camera->Start());
    }

    // Declared before the camera, so it is destroyed after it and the variable outlasts the
    // camera.
    std::optional<OrvTest::ScopedEnvironmentVariable> m_discovery;
    std::optional<GigETest::FakeCamera> m_camera;
};

TEST_F(ImageFactsTest, EachImageCarriesItsFrameLeader) {
    struct Case {
        const char* pixelFormat;  // set with Aravis's tool before the camera is opened
        std::uint32_t formatNumber;
        std::int64_t width, height, offsetX, offsetY;
        std::uint64_t bytesPerPixel;
    } const cases[] = {
        {"Mono8", 0x01080001, 320, 240, 16, 8, 1},
        {"Mono16", 0x01100007, 160, 64, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelFormat);
        ASSERT_EQ(GigETest::Run({GigETest::kToolProgram, "-a", "127.0.0.1", "control",
                                 std::string("PixelFormat=") + c.pixelFormat}),
                  0);
        auto camera = DetectCamera(kName);
        ASSERT_TRUE(camera);
        camera->Open();
        camera->GetWidth().PutValue(c.width);
        camera->GetHeight().PutValue(c.height);
        camera->GetOffsetX().PutValue(c.offsetX);
        camera->GetOffsetY().PutValue(c.offsetY);
        // A new collector per case, so index 0 is the first image in this format.
        FactsOfImages images;
        camera->SetImageGrabbedCallback([&images](GrabResultWrapper& image) { images.Take(image); });
        camera->StartGrabbing(kImages);
        ASSERT_TRUE(images.WaitFor(kImages));
        camera->StopGrabbing();
        camera->Close();

        for (std::size_t i = 0; i < images.m_facts.size(); ++i) {
            SCOPED_TRACE("image " + std::to_string(i));
            const Orvane::ImageFacts& f = images.m_facts[i];
            EXPECT_TRUE(images.m_succeeded[i]);
            EXPECT_EQ(f.width, c.width);
            EXPECT_EQ(f.height, c.height);
            EXPECT_EQ(f.offsetX, c.offsetX);
            EXPECT_EQ(f.offsetY, c.offsetY);
            EXPECT_EQ(f.pixelFormat, c.pixelFormat);
            EXPECT_EQ(f.pixelFormatValue, c.formatNumber);
            // Mono8 gives 320 * 240 * 1 = 76800 bytes, Mono16 160 * 64 * 2 = 20480.
            EXPECT_EQ(f.payloadSize, std::uint64_t(c.width * c.height) * c.bytesPerPixel);
            // Image numbers count from 1 and start again in each case.
            EXPECT_EQ(f.imageNumber, i + 1);
            EXPECT_NE(f.cameraTickFrequency, 0U);
            EXPECT_TRUE(f.cameraTimeStampNanoseconds.has_value());
            // The first image has no predecessor, so the block id's starting value stays unchecked
            // and only its step of one matters.
            if (i == 0) continue;
            const Orvane::ImageFacts& before = images.m_facts[i - 1];
            EXPECT_EQ(f.blockId, before.blockId + 1);
            EXPECT_GT(f.cameraTimeStamp, before.cameraTimeStamp);
            EXPECT_GT(f.hostTimeStamp, before.hostTimeStamp);
        }
    }
}

}  // namespace
