// The emulation's camera served on the wire (orvcam-serve) is a GigE Vision camera: Aravis's
// own tools list it, read and write its features and grab from it, and our transport detects
// it by its user-defined name, works its features and grabs from it through the public API,
// as against Aravis's fake camera. Inside a network namespace that has only lo (fakecamera.h).
#include <orvpylonwrapper3x/orvimagefacts.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fakecamera.h"
#include "servedprocess.h"
#include "support/environment.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kSerial = "21980001";
constexpr const char* kName = "Served-Line-1";
const std::string kDescription = std::string(ORV_GIGE_FIXTURES) + "/servedcamera.json";
// A camera that offers its features by the standard names only, shared with the in-process tests.
const std::string kStandardNames = std::string(ORV_GIGE_FIXTURES) + "/../fixtures/publicapi/standard-names.json";

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A shell command's output and exit status; the command names only programs and constants.
std::pair<std::string, int> Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {output, -1};
    char chunk[4096];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
    const int status = pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class ServedCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_REQUIRE_GIGE_PEER();
        m_discovery.emplace("ORV_GIGE_DISCOVERY", "127.0.0.1");
        // Aravis's tools read the description zipped, our transport plain.
        const bool aravisTools =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Aravis") == 0;
        ASSERT_TRUE(m_served.Start(kDescription, aravisTools ? "--zip" : nullptr));
    }

    std::optional<OrvTest::ScopedEnvironmentVariable> m_discovery;
    GigETest::ServedProcess m_served;
};

TEST_F(ServedCameraTest, AravisToolsListItWorkItsFeaturesAndGrab) {
    const auto [list, listed] = Output(std::string(GigETest::kToolProgram));
    EXPECT_EQ(listed, 0);
    EXPECT_NE(list.find(std::string("Emulated GigE Camera-") + kSerial + " (127.0.0.1)"), std::string::npos) << list;
    EXPECT_EQ(list.find("Not served"), std::string::npos) << "only the GigE devices are served";

    const auto [control, controlled] = Output(std::string(GigETest::kToolProgram) +
                                              " -a 127.0.0.1 control Width=320 Width PixelFormat ExposureTimeAbs");
    EXPECT_EQ(controlled, 0);
    for (const char* line : {"Width = 320", "PixelFormat = Mono8", "ExposureTimeAbs = 10000"}) {
        EXPECT_NE(control.find(line), std::string::npos) << control;
    }
    const auto [refused, refusedStatus] =
        Output(std::string(GigETest::kToolProgram) + " -a 127.0.0.1 control Width=330 Width");
    EXPECT_NE(refused.find("Width = 320"), std::string::npos) << "off the increment: " << refused;

    // Two seconds of grabbing, then interrupted, as a user stops it.
    const auto [grab, grabbed] = Output("timeout -s INT 2.5 arv-camera-test-0.8 -n 127.0.0.1");
    EXPECT_NE(grab.find("image width            = 320"), std::string::npos) << grab;
    const std::size_t completed = grab.find("n_completed_buffers    = ");
    ASSERT_NE(completed, std::string::npos) << grab;
    EXPECT_GT(std::stoi(grab.substr(completed + 25)), 50) << grab;
    EXPECT_NE(grab.find("n_failures             = 0\n"), std::string::npos) << grab;
    EXPECT_NE(grab.find("n_missing_packets      = 0\n"), std::string::npos) << grab;
    EXPECT_EQ(m_served.Stop(), 0) << "SIGTERM ends it cleanly";
}

class Facts {
public:
    void Take(GrabResultWrapper& image) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_facts.push_back(Orvane::GetImageFacts(image));
        if (!image.GrabSucceeded()) m_errors.push_back(Narrow(image.GetErrorDescription()));
        m_changed.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 60s, [&] { return m_facts.size() >= count; });
    }

    std::vector<Orvane::ImageFacts> m_facts;
    std::vector<std::string> m_errors;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

TEST_F(ServedCameraTest, OurTransportDetectsItByNameWorksItsFeaturesAndGrabs) {
    auto camera = DetectCamera("Served-Line");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetDeviceInfo().GetFriendlyName(), std::string(kName) + " (" + kSerial + ")");
    camera->Open();
    EXPECT_EQ(camera->GetWidth().GetValue(), 640);
    EXPECT_EQ(camera->GetWidth().GetIncrement(), 16);
    EXPECT_EQ(camera->GetWidthMax().GetValue(), 1280);
    camera->GetWidth().PutValue(320);
    EXPECT_EQ(camera->GetWidth().GetValue(), 320);
    camera->GetExposureTimeAbs().PutValue(5000.0);
    EXPECT_EQ(camera->GetExposureTimeRaw().GetValue(), 250) << "the camera model's dependencies hold";
    EXPECT_EQ(camera->GetPixelFormat().GetValue(), PixelFormat_Mono8);
    EXPECT_FALSE(camera->GetSensorWidth().IsWritable());
    try {
        camera->GetWidth().PutValue(4096);
        ADD_FAILURE() << "no error above the maximum";
    } catch (const Orvane::COrvException& error) {
        EXPECT_NE(Narrow(error.GetDescription()).find("Max = 1280"), std::string::npos)
            << Narrow(error.GetDescription());
    }
    // Another application cannot take the camera while we hold it.
    EXPECT_EQ(GigETest::Run({ORV_TAKE_CONTROL_PROGRAM, "127.0.0.1"}), 2);

    constexpr std::size_t kImages = 20;
    Facts facts;
    camera->SetImageGrabbedCallback([&facts](GrabResultWrapper& image) { facts.Take(image); });
    camera->StartGrabbing(kImages);
    ASSERT_TRUE(facts.WaitFor(kImages));
    EXPECT_TRUE(facts.m_errors.empty()) << facts.m_errors.front();
    for (std::size_t index = 0; index < kImages; ++index) {
        const Orvane::ImageFacts& image = facts.m_facts[index];
        EXPECT_EQ(image.width, 320U);
        EXPECT_EQ(image.height, 480U);
        EXPECT_EQ(image.payloadSize, 320U * 480);
        EXPECT_EQ(image.pixelFormatValue, 0x01080001U);
        EXPECT_EQ(image.cameraTickFrequency, 1000000000U);
        if (index == 0) continue;
        EXPECT_EQ(image.blockId, facts.m_facts[index - 1].blockId + 1) << index;
        EXPECT_GT(image.cameraTimeStamp, facts.m_facts[index - 1].cameraTimeStamp) << index;
    }

    // While it acquires, the camera's image layout is locked, as our transport and the camera
    // both see it; the rest stays writable.
    camera->StartGrabbing();
    ASSERT_TRUE(facts.WaitFor(kImages + 1));
    EXPECT_FALSE(camera->GetWidth().IsWritable());
    EXPECT_FALSE(camera->GetPixelFormat().IsWritable());
    EXPECT_THROW(camera->GetWidth().PutValue(640), Orvane::COrvException);
    camera->GetExposureTimeAbs().PutValue(4000.0);
    camera->StopGrabbing();
    EXPECT_TRUE(camera->GetWidth().IsWritable());
    EXPECT_EQ(camera->GetWidth().GetValue(), 320);
    EXPECT_EQ(facts.m_facts.back().width, 320U);
    camera->Close();
    EXPECT_EQ(GigETest::Run({ORV_TAKE_CONTROL_PROGRAM, "127.0.0.1"}), 0) << "right after Close";
}

// A camera that another application grabs from is busy for us: our Open is refused through
// the control privilege, and succeeds once the other has let go.
TEST_F(ServedCameraTest, ACameraAnotherApplicationControlsCannotBeOpened) {
    auto camera = DetectCamera("Served-Line");
    ASSERT_TRUE(camera);
    // Aravis's grabbing tool for three seconds; it holds control once it tells the image width.
    FILE* other = popen("timeout -s INT 3 arv-camera-test-0.8 -n 127.0.0.1 2>&1", "r");
    ASSERT_NE(other, nullptr);
    std::string output;
    char line[512];
    while (output.find("image width") == std::string::npos && std::fgets(line, sizeof line, other) != nullptr)
        output += line;
    std::string refusal;
    try {
        camera->Open();
    } catch (const Orvane::COrvException& error) {
        refusal = Narrow(error.GetDescription());
    }
    while (std::fgets(line, sizeof line, other) != nullptr) output += line;
    pclose(other);
    ASSERT_NE(output.find("image width"), std::string::npos) << output;
    EXPECT_NE(refusal.find("another application controls it"), std::string::npos) << refusal;
    EXPECT_FALSE(camera->IsOpen());
    camera->Open();
    EXPECT_TRUE(camera->IsOpen()) << "once the other has let go";
    camera->Close();
}

// A description that renames family features and adds one: Aravis's tools see the camera's
// features by those names, with their units.
TEST(ServedStandardNamesTest, AravisToolsSeeTheNamesTheDescriptionGives) {
    ORV_REQUIRE_GIGE_PEER();
    GigETest::ServedProcess served;
    ASSERT_TRUE(served.Start(kStandardNames, "--zip"));
    const auto [features, listed] = Output(std::string(GigETest::kToolProgram) + " -a 127.0.0.1 features");
    EXPECT_EQ(listed, 0);
    for (const char* line : {"[RW] 'ExposureTime'", "[RW] 'AcquisitionFrameRate'", "[RO] 'ResultingFrameRate'",
                             "[RW] 'AutoFunctionROIWidth'", "[RW] 'AutoExposureTimeLowerLimit'", "[RW] 'Gamma'"}) {
        EXPECT_NE(features.find(line), std::string::npos) << line << "\n" << features;
    }
    for (const char* renamed : {"'ExposureTimeAbs'", "'AutoFunctionAOIWidth'", "'ResultingFrameRateAbs'"})
        EXPECT_EQ(features.find(renamed), std::string::npos) << renamed;
    const auto [control, controlled] = Output(std::string(GigETest::kToolProgram) +
                                              " -a 127.0.0.1 control ExposureTime=2000 ResultingFrameRate Gamma");
    EXPECT_EQ(controlled, 0);
    for (const char* line : {"ExposureTime = 2000 us", "ResultingFrameRate = 500 Hz", "Gamma = 1 min:0.25 max:4"})
        EXPECT_NE(control.find(line), std::string::npos) << line << "\n" << control;
    EXPECT_EQ(served.Stop(), 0);
}

}  // namespace
