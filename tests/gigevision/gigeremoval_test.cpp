// A GigE Vision camera that goes away, and one that another application controls, as an
// application meets them: how soon the removal is reported, that closing and destroying a
// removed camera does not wait for it, and the busy camera's error in a second process.
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "fakecamera.h"
#include "support/environment.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kSerial = "21990001";
constexpr const char* kName = "GigE-Line-1";
// The fake camera's GevHeartbeatTimeout, and the period of the heartbeat.
constexpr auto kHeartbeatTimeout = 3000ms;
constexpr auto kHeartbeatPeriod = 1000ms;
// The notice is due within the heartbeat's timeout and period; half a second more for a
// shared machine and the sanitizers keeps it below the five seconds of Aravis's own retries.
constexpr auto kNoticeBound = kHeartbeatTimeout + kHeartbeatPeriod + 500ms;
// Right after the notice, Aravis's heartbeat may still wait out the one try it has in flight.
constexpr auto kTeardownBound = 1500ms;
constexpr auto kGrabTimeout = 60s;
constexpr const char* kBusyChild = "ORV_TEST_BUSY_CAMERA_CHILD";

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class Removal {
public:
    void Notice() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_at = Clock::now();
        m_changed.notify_all();
    }
    void Image() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_images;
        m_changed.notify_all();
    }
    bool WaitForImages(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kGrabTimeout, [&] { return m_images >= count; });
    }
    std::optional<Clock::time_point> WaitForNotice(Clock::duration timeout) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, timeout, [&] { return m_at.has_value(); });
        return m_at;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_images = 0;
    std::optional<Clock::time_point> m_at;
};

// Listens where the camera was (127.0.0.1, GVCP's port 3956): what the library still sends to
// the camera after its removal is known.
class ControlPortListener {
public:
    ControlPortListener() : m_socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(3956);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_bound = m_socket >= 0 && ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~ControlPortListener() {
        if (m_socket >= 0) ::close(m_socket);
    }
    ControlPortListener(const ControlPortListener&) = delete;
    ControlPortListener& operator=(const ControlPortListener&) = delete;

    bool Bound() const { return m_bound; }
    int Received() const {
        int count = 0;
        std::array<char, 1024> datagram{};
        while (::recv(m_socket, datagram.data(), datagram.size(), 0) >= 0) ++count;
        return count;
    }

private:
    int m_socket;
    bool m_bound = false;
};

class GigERemovalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_REQUIRE_GIGE_PEER();
        m_discovery.emplace("ORV_GIGE_DISCOVERY", "127.0.0.1");
        if (std::getenv(kBusyChild) == nullptr) {
            ASSERT_TRUE(m_camera.Start());
        }
    }

    std::optional<OrvTest::ScopedEnvironmentVariable> m_discovery;
    GigETest::FakeCamera m_camera{kSerial, kName};
};

// Killed while grabbing and while open but idle: the removal comes within the heartbeat's
// timeout and period, and then the application's thread never waits for the camera and
// nothing more is sent to it.
TEST_F(GigERemovalTest, RemovalIsNoticedInTimeAndTeardownDoesNotWait) {
    for (const bool grabbing : {true, false}) {
        SCOPED_TRACE(grabbing ? "grabbing" : "idle");
        auto camera = DetectCamera("GigE-Line");
        ASSERT_TRUE(camera);
        camera->Open();
        Removal removal;
        camera->SetCameraDeviceRemovedCallback([&removal] { removal.Notice(); });
        camera->SetImageGrabbedCallback([&removal](GrabResultWrapper&) { removal.Image(); });
        if (grabbing) {
            camera->StartGrabbing();
            ASSERT_TRUE(removal.WaitForImages(3));
        }
        const Clock::time_point killed = Clock::now();
        m_camera.Stop();
        const std::optional<Clock::time_point> noticed = removal.WaitForNotice(kNoticeBound + 10s);
        ASSERT_TRUE(noticed.has_value());
        EXPECT_LT(Seconds(*noticed - killed), Seconds(kNoticeBound));
        EXPECT_TRUE(camera->IsCameraDeviceRemoved());
        auto listener = std::make_unique<ControlPortListener>();  // gone before the camera restarts
        ASSERT_TRUE(listener->Bound());

        const Clock::time_point closing = Clock::now();
        camera->StopGrabbing();
        camera->Close();
        const Clock::time_point destroying = Clock::now();
        camera.reset();
        const Clock::time_point destroyed = Clock::now();
        EXPECT_LT(Seconds(destroying - closing), Seconds(kTeardownBound));
        EXPECT_LT(Seconds(destroyed - destroying), Seconds(kTeardownBound));
        EXPECT_EQ(listener->Received(), 0) << "datagrams sent to the removed camera";
        listener.reset();
        std::cout << (grabbing ? "grabbing" : "idle") << ": removal noticed after " << Seconds(*noticed - killed)
                  << " s, Close " << Seconds(destroying - closing) << " s, destruction "
                  << Seconds(destroyed - destroying) << " s\n";
        ASSERT_TRUE(m_camera.Start());
    }
}

// The second process of BusyCameraRefusesASecondApplicationAtOnce (skipped on its own).
TEST_F(GigERemovalTest, BusyCameraSecondProcess) {
    if (std::getenv(kBusyChild) == nullptr) GTEST_SKIP() << "started by the busy-camera test only";
    const Clock::time_point detecting = Clock::now();
    auto camera = DetectCamera("GigE-Line");
    ASSERT_TRUE(camera);
    const Clock::time_point opening = Clock::now();
    std::string refusal = "none";
    try {
        camera->Open();
    } catch (const Orvane::COrvException& error) {
        refusal = Narrow(error.GetDescription());
    }
    const Clock::time_point destroying = Clock::now();
    camera.reset();
    std::cerr << "busy camera: detected in " << Seconds(opening - detecting) << " s, Open refused after "
              << Seconds(destroying - opening) << " s, destruction " << Seconds(Clock::now() - destroying)
              << " s: " << refusal << "\n";
    EXPECT_NE(refusal.find("another application controls it"), std::string::npos) << refusal;
    EXPECT_LT(Seconds(destroying - opening), Seconds(kTeardownBound));
}

// Control is exclusive: while this process holds the camera, a second one is told it is busy.
TEST_F(GigERemovalTest, BusyCameraRefusesASecondApplicationAtOnce) {
    auto camera = DetectCamera("GigE-Line");
    ASSERT_TRUE(camera);
    camera->Open();
    const OrvTest::ScopedEnvironmentVariable child(kBusyChild, "1");
    const int status = GigETest::Run({"/proc/self/exe", "--gtest_filter=GigERemovalTest.BusyCameraSecondProcess"});
    EXPECT_EQ(status, 0) << "the second process failed (its errors are above)";
    camera->Close();
}

}  // namespace
