// The served camera's scripted network faults as an application meets them through the public
// API and our transport: frames mended by resends under loss, reordering and duplicates, never
// corrupt; failed frames with their reason where resends cannot mend them; and a camera whose
// heartbeat answers stop, that goes mid-frame, comes back restarted, acknowledges slowly, is
// held by another application, or is told a packet size above the MTU. Inside a network namespace that has only lo
// (fakecamera.h).
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fakecamera.h"
#include "servedprocess.h"
#include "support/environment.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kName = "Served-Faults";
// The camera's heartbeat timeout, our transport's period, and room for a loaded machine.
constexpr auto kRemovalBound = 3000ms + 1000ms + 5000ms;
constexpr auto kGrabTimeout = 60s;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A description file of one served camera with the given network faults (a JSON object's
// members), in the test's temporary folder, under a name of its own so that runs side by side
// (two presets, two checkouts; each namespace's process ids are the same) do not write each
// other's files.
std::string WriteDescription(const std::string& name, int width, int height, double frameRate,
                             const std::string& networkFaults) {
    std::string path = ::testing::TempDir() + "servedfaults_" + name + "_XXXXXX.json";
    const int unique = mkstemps(path.data(), 5);
    EXPECT_GE(unique, 0) << path;
    if (unique >= 0) close(unique);
    std::ofstream file(path);
    file << R"({"devices": [{"deviceClass": "BaslerGigE", "userDefinedName": ")" << kName
         << R"(", "serialNumber": "21980101", "features": {"SensorWidth": {"value": )" << width
         << R"(}, "SensorHeight": {"value": )" << height << R"(}, "Width": {"value": )" << width
         << R"(}, "Height": {"value": )" << height
         << R"(, "inc": 8}, "AcquisitionFrameRateEnable": {"value": true}, "AcquisitionFrameRateAbs": {"value": )"
         << frameRate << R"(}}, "networkFaults": {)" << networkFaults << "}}]}";
    return path;
}

// Where the image differs from the default test image, a diagonal grey (x + y + f) mod 256
// whose first eight bytes carry the frame number f; empty when it does not.
std::string PatternFault(const std::uint8_t* bytes, std::uint64_t size, std::uint64_t width) {
    std::uint64_t frame = 0;
    for (int index = 7; index >= 0; --index) frame = (frame << 8) | bytes[index];
    for (std::uint64_t at = 8; at < size; ++at) {
        if (bytes[at] != static_cast<std::uint8_t>(at % width + at / width + frame))
            return "byte " + std::to_string(at) + " of frame " + std::to_string(frame);
    }
    return {};
}

class Frames {
public:
    explicit Frames(std::uint64_t width) : m_width(width) {}

    void Take(GrabResultWrapper& image) {
        std::string corrupt;
        if (image.GrabSucceeded())
            corrupt = PatternFault(static_cast<const std::uint8_t*>(image.GetBuffer()), image.GetImageSize(), m_width);
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!image.GrabSucceeded()) {
            m_errors.push_back(Narrow(image.GetErrorDescription()));
        } else if (!corrupt.empty()) {
            m_corrupt.push_back(corrupt);
        } else {
            ++m_intact;
        }
        m_changed.notify_all();
    }
    void Removed() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_removedAfter = m_intact + m_errors.size() + m_corrupt.size();
        m_changed.notify_all();
    }
    bool WaitFor(std::size_t total) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kGrabTimeout,
                                  [&] { return m_intact + m_errors.size() + m_corrupt.size() >= total; });
    }
    bool WaitForRemoval(std::chrono::milliseconds bound) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, bound, [&] { return m_removedAfter.has_value(); });
    }

    std::size_t m_intact = 0;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_corrupt;
    std::optional<std::size_t> m_removedAfter;  // images delivered before the removal

private:
    std::uint64_t m_width;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

enum class Outcome {
    EveryFrameIntact,
    EveryFrameFailed,
    SomeFramesFailed,
};

struct LossCase {
    const char* name;
    int width;
    int height;
    const char* networkFaults;
    Outcome outcome;
};

const LossCase kLossCases[] = {
    {"Loss1Percent640x480", 640, 480, R"("seed": 1, "loss": 0.01)", Outcome::EveryFrameIntact},
    {"Loss5Percent640x480", 640, 480, R"("seed": 2, "loss": 0.05)", Outcome::EveryFrameIntact},
    {"Loss1Percent1920x1080", 1920, 1080, R"("seed": 3, "loss": 0.01)", Outcome::EveryFrameIntact},
    {"Loss5Percent1920x1080", 1920, 1080, R"("seed": 4, "loss": 0.05)", Outcome::EveryFrameIntact},
    {"ReorderedAndDoubled", 640, 480, R"("seed": 5, "loss": 0.01, "reorder": 0.05, "duplicates": 0.05)",
     Outcome::EveryFrameIntact},
    {"ResendsDelayed", 640, 480, R"("seed": 6, "loss": 0.01, "resendDelayMilliseconds": 5)", Outcome::EveryFrameIntact},
    {"ResendsRefused", 640, 480, R"("seed": 7, "loss": 0.05, "refuseResends": true)", Outcome::EveryFrameFailed},
    // 100 packets of a 212-packet frame: more than a client asks again for one frame.
    {"BurstsBeyondTheResendWindow", 640, 480, R"("lossBursts": {"every": 1000, "length": 100})",
     Outcome::SomeFramesFailed},
};

class ServedFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_REQUIRE_GIGE_PEER();
        m_discovery.emplace("ORV_GIGE_DISCOVERY", "127.0.0.1");
    }
    // lo as the namespace began, whatever a test set.
    void TearDown() override { GigETest::Run({"ip", "link", "set", "lo", "mtu", "65536"}); }

    std::optional<OrvTest::ScopedEnvironmentVariable> m_discovery;
    GigETest::ServedProcess m_served;
};

class ResendTest : public ServedFaultsTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(ResendTest, FramesAreMendedOrFailWithTheirReasonAndNeverCorrupt) {
    const LossCase& loss = GetParam();
    // Paced as a gigabit camera: its frames take milliseconds on the wire, so that lost packets
    // are asked for while the frame is still coming.
    ASSERT_TRUE(
        m_served.Start(WriteDescription(loss.name, loss.width, loss.height, 30.0, loss.networkFaults), "--link=1g"));
    auto camera = DetectCamera(kName);
    ASSERT_TRUE(camera);
    camera->Open();
    constexpr std::size_t kImages = 20;
    Frames frames(static_cast<std::uint64_t>(loss.width));
    camera->SetImageGrabbedCallback([&frames](GrabResultWrapper& image) { frames.Take(image); });
    camera->StartGrabbing(kImages);
    ASSERT_TRUE(frames.WaitFor(kImages));
    camera->StopGrabbing();
    EXPECT_TRUE(frames.m_corrupt.empty()) << frames.m_corrupt.front();
    for (const std::string& error : frames.m_errors) EXPECT_NE(error.find("incomplete"), std::string::npos) << error;
    switch (loss.outcome) {
    case Outcome::EveryFrameIntact:
        EXPECT_EQ(frames.m_intact, kImages) << (frames.m_errors.empty() ? "" : frames.m_errors.front());
        break;
    case Outcome::EveryFrameFailed:
        EXPECT_EQ(frames.m_errors.size(), kImages);
        break;
    case Outcome::SomeFramesFailed:
        EXPECT_GT(frames.m_errors.size(), 0U);
        EXPECT_GT(frames.m_intact, 0U);
        break;
    }
    camera->Close();
}

INSTANTIATE_TEST_SUITE_P(Loss, ResendTest, ::testing::ValuesIn(kLossCases),
                         [](const ::testing::TestParamInfo<LossCase>& described) {
                             return std::string(described.param.name);
                         });

struct SilenceCase {
    const char* name;
    const char* networkFaults;
    bool lastFrameCut;  // the camera went mid-frame
};

const SilenceCase kSilenceCases[] = {
    {"HeartbeatAnswersStop", R"("heartbeatStopsAfterFrames": 10)", false},
    {"GoneMidFrame", R"("goneAfterFrames": 10)", true},
};

class SilenceTest : public ServedFaultsTest, public ::testing::WithParamInterface<SilenceCase> {};

// The application learns of the removal within the heartbeat timeout, after the frames that
// came; a frame cut short is a failed one, never a corrupt image.
TEST_P(SilenceTest, TheCameraIsRemovedWithinTheHeartbeatTimeout) {
    const SilenceCase& silence = GetParam();
    ASSERT_TRUE(m_served.Start(WriteDescription(silence.name, 640, 480, 30.0, silence.networkFaults)));
    auto camera = DetectCamera(kName);
    ASSERT_TRUE(camera);
    camera->Open();
    Frames frames(640);
    camera->SetImageGrabbedCallback([&frames](GrabResultWrapper& image) { frames.Take(image); });
    camera->SetCameraDeviceRemovedCallback([&frames] { frames.Removed(); });
    camera->StartGrabbing(1000);
    ASSERT_TRUE(frames.WaitFor(10));
    const auto tenth = std::chrono::steady_clock::now();
    ASSERT_TRUE(frames.WaitForRemoval(kRemovalBound));
    EXPECT_LT(std::chrono::steady_clock::now() - tenth, kRemovalBound);
    EXPECT_TRUE(frames.m_corrupt.empty()) << frames.m_corrupt.front();
    EXPECT_GE(frames.m_intact, 10U);
    if (silence.lastFrameCut) {
        EXPECT_LE(frames.m_intact, 10U) << "no image after the camera went";
    }
    camera->Close();
}

INSTANTIATE_TEST_SUITE_P(Silence, SilenceTest, ::testing::ValuesIn(kSilenceCases),
                         [](const ::testing::TestParamInfo<SilenceCase>& described) {
                             return std::string(described.param.name);
                         });

// A camera gone mid-frame is back, restarted, after the scripted time: a detection finds it
// again and it grabs.
TEST_F(ServedFaultsTest, AGoneCameraComesBackRestarted) {
    ASSERT_TRUE(m_served.Start(
        WriteDescription("Restart", 640, 480, 30.0, R"("goneAfterFrames": 5, "restartAfterMilliseconds": 1000)")));
    {
        auto camera = DetectCamera(kName);
        ASSERT_TRUE(camera);
        camera->Open();
        Frames frames(640);
        camera->SetImageGrabbedCallback([&frames](GrabResultWrapper& image) { frames.Take(image); });
        camera->SetCameraDeviceRemovedCallback([&frames] { frames.Removed(); });
        camera->StartGrabbing(1000);
        ASSERT_TRUE(frames.WaitForRemoval(kRemovalBound + kGrabTimeout));
        camera->Close();
    }
    std::unique_ptr<InstantCameraWrapperBase> again;
    for (int attempt = 0; attempt < 50 && !again; ++attempt) {
        again = DetectCamera(kName);
        if (!again) std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(again) << "not back";
    again->Open();
    Frames frames(640);
    again->SetImageGrabbedCallback([&frames](GrabResultWrapper& image) { frames.Take(image); });
    again->StartGrabbing(3);
    ASSERT_TRUE(frames.WaitFor(3));
    EXPECT_EQ(frames.m_intact, 3U) << (frames.m_errors.empty() ? "" : frames.m_errors.front());
    again->Close();
}

// Writes acknowledged later than a client waits for an answer, announced by a pending
// acknowledge: the application's writes and grabs work all the same.
TEST_F(ServedFaultsTest, DelayedAcknowledgesAreWaitedFor) {
    ASSERT_TRUE(
        m_served.Start(WriteDescription("SlowAcknowledge", 640, 480, 30.0, R"("acknowledgeDelayMilliseconds": 700)")));
    auto camera = DetectCamera(kName);
    ASSERT_TRUE(camera);
    camera->Open();
    camera->GetWidth().PutValue(320);
    EXPECT_EQ(camera->GetWidth().GetValue(), 320);
    Frames frames(320);
    camera->SetImageGrabbedCallback([&frames](GrabResultWrapper& image) { frames.Take(image); });
    camera->StartGrabbing(3);
    ASSERT_TRUE(frames.WaitFor(3));
    EXPECT_EQ(frames.m_intact, 3U) << (frames.m_errors.empty() ? "" : frames.m_errors.front());
    camera->Close();
}

// Another application controls the camera (here a socket of this process
// that took it, as any GigE Vision application does): Open says so.
TEST_F(ServedFaultsTest, ACameraControlledByAnotherApplicationRefusesOpen) {
    ASSERT_TRUE(m_served.Start(WriteDescription("Controlled", 640, 480, 30.0, "")));
    const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(other, 0);
    sockaddr_in camera{};
    camera.sin_family = AF_INET;
    camera.sin_port = htons(3956);
    camera.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // WRITEREG of the control channel privilege: control access, which leaves reads to others.
    const std::uint8_t take[] = {0x42, 0x01, 0x00, 0x82, 0x00, 0x08, 0x00, 0x01,
                                 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x02};
    ASSERT_EQ(::sendto(other, take, sizeof take, 0, reinterpret_cast<const sockaddr*>(&camera), sizeof camera),
              static_cast<ssize_t>(sizeof take));
    std::uint8_t answer[64] = {};
    ASSERT_EQ(::recv(other, answer, sizeof answer, 0), 12);
    ASSERT_EQ(answer[0] << 8 | answer[1], 0) << "control taken";

    auto ours = DetectCamera(kName);
    ASSERT_TRUE(ours);
    std::string refusal = "none";
    try {
        ours->Open();
    } catch (const Orvane::COrvException& error) {
        refusal = Narrow(error.GetDescription());
    }
    EXPECT_NE(refusal.find("another application controls it"), std::string::npos) << refusal;
    ::close(other);
}

// A packet size above the MTU of the namespace's lo (1500 here): the camera sends what it is
// told, the frames arrive cut short and fail with a reason the application can act on.
TEST_F(ServedFaultsTest, APacketSizeAboveTheMtuFailsFramesWithItsReason) {
    ASSERT_EQ(GigETest::Run({"ip", "link", "set", "lo", "mtu", "1500"}), 0);
    ASSERT_TRUE(m_served.Start(WriteDescription("AboveTheMtu", 640, 480, 30.0, "")));
    auto camera = DetectCamera(kName);
    ASSERT_TRUE(camera);
    camera->Open();
    camera->ApplyCameraInterfaceSettings({0, 9000, 0});
    Frames frames(640);
    camera->SetImageGrabbedCallback([&frames](GrabResultWrapper& image) { frames.Take(image); });
    camera->StartGrabbing(3);
    ASSERT_TRUE(frames.WaitFor(3));
    camera->Close();
    EXPECT_EQ(frames.m_intact, 0U);
    ASSERT_FALSE(frames.m_errors.empty());
    EXPECT_NE(frames.m_errors.back().find("the packet size 9000 exceeds the MTU 1500"), std::string::npos)
        << frames.m_errors.back();
}

}  // namespace
