// Which GigE Vision cameras detection finds and in which order, through the public API: three
// fake cameras on 127.0.0.1 to .3 listed in the scope's order, a camera whose first discovery
// request is lost still found, and one discovery window per detection. Inside a network
// namespace that has only lo (fakecamera.h).
#include <orvpylonwrapper3x/orvdevicelist.h>
#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "fakecamera.h"
#include "hostilepeer.h"
#include "support/environment.h"

namespace {

std::vector<std::string> Addresses(const std::vector<Orvane::DeviceListEntry>& devices) {
    std::vector<std::string> addresses;
    for (const Orvane::DeviceListEntry& device : devices) addresses.push_back(device.ipAddress);
    return addresses;
}

// Three cameras whose serial numbers sort otherwise than their addresses, in a scope that
// lists the addresses in neither order.
TEST(GigEDiscoveryTest, DevicesComeInTheScopesOrderEveryTime) {
    ORV_REQUIRE_GIGE_PEER();
    struct Camera {
        const char* serial;
        const char* name;
        const char* address;
    } const cameras[] = {
        {"21990003", "Order-1", "127.0.0.1"},
        {"21990001", "Order-2", "127.0.0.2"},
        {"21990002", "Order-3", "127.0.0.3"},
    };
    std::vector<std::unique_ptr<GigETest::FakeCamera>> running;
    for (const Camera& camera : cameras) {
        ASSERT_TRUE(GigETest::AddLoopbackAddress(camera.address)) << camera.address;
        running.push_back(std::make_unique<GigETest::FakeCamera>(camera.serial, camera.name,
                                                                 GigETest::kFixtureDescription, camera.address));
        ASSERT_TRUE(running.back()->Start());
    }
    const OrvTest::ScopedEnvironmentVariable discovery("ORV_GIGE_DISCOVERY", "127.0.0.2,127.0.0.3,127.0.0.1");
    const std::vector<std::string> expected = {"127.0.0.2", "127.0.0.3", "127.0.0.1"};
    // Answers mostly come in the order asked; the issue saw four orders in 50 listings.
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Addresses(Orvane::ListDevices()), expected);
    }
    // No name, and a name no camera has: the first camera of that order.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        for (const char* name : {"", "Nobody"}) {
            auto camera = DetectCamera(name);
            ASSERT_TRUE(camera) << name;
            EXPECT_EQ(Orvane::GetCameraDevice(*camera).ipAddress, "127.0.0.2") << name;
        }
    }
}

TEST(GigEDiscoveryTest, ACameraWhoseFirstDiscoveryRequestIsLostIsFound) {
    ORV_REQUIRE_GIGE_PEER();
    const OrvTest::ScopedEnvironmentVariable discovery("ORV_GIGE_DISCOVERY", "127.0.0.1");
    GigETest::HostilePeer peer;
    ASSERT_TRUE(peer.Start("loses-first-discovery", "66000002", "Lossy-1"));
    auto camera = Orvane::DetectCameraBySerialNumber("66000002");
    ASSERT_TRUE(camera);
    EXPECT_EQ(Orvane::GetCameraDevice(*camera).ipAddress, "127.0.0.1");
}

// A GVCP port on 127.0.0.9 that never answers: it counts the discovery requests a call sends
// to an address of the scope, which has no answer to cut the window short.
class SilentDevice {
public:
    SilentDevice() : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(3956);
        address.sin_addr.s_addr = htonl((127u << 24) | 9u);
        m_bound = m_fd >= 0 && bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SilentDevice() {
        if (m_fd >= 0) close(m_fd);
    }
    SilentDevice(const SilentDevice&) = delete;
    SilentDevice& operator=(const SilentDevice&) = delete;
    bool Bound() const { return m_bound; }

    // The discovery requests received since the last call.
    int TakeRequests() {
        int requests = 0;
        unsigned char packet[64];
        ssize_t size = 0;
        while ((size = recv(m_fd, packet, sizeof packet, MSG_DONTWAIT)) >= 0) {
            if (size >= 8 && packet[0] == 0x42 && packet[2] == 0x00 && packet[3] == 0x02) ++requests;
        }
        return requests;
    }

private:
    int m_fd;
    bool m_bound = false;
};

// A listing is one discovery window by definition; a detection, which lists and then creates
// the camera, must cost no more. Before, creating discovered once more: twice the requests.
TEST(GigEDiscoveryTest, DetectionDiscoversInOneWindow) {
    ORV_REQUIRE_GIGE_PEER();
    GigETest::FakeCamera camera{"21990001", "Window-1"};
    ASSERT_TRUE(camera.Start());
    SilentDevice silent;
    ASSERT_TRUE(silent.Bound());
    const OrvTest::ScopedEnvironmentVariable discovery("ORV_GIGE_DISCOVERY", "127.0.0.1,127.0.0.9");
    silent.TakeRequests();
    ASSERT_EQ(Orvane::ListDevices().size(), 1u);
    const int perWindow = silent.TakeRequests();
    ASSERT_GE(perWindow, 1);
    {
        auto byName = DetectCamera("Window");
        ASSERT_TRUE(byName);
        EXPECT_EQ(Orvane::GetCameraDevice(*byName).serialNumber, "21990001");
    }
    EXPECT_LT(silent.TakeRequests(), 2 * perWindow) << "by name; one window sends " << perWindow;
    {
        auto bySerial = Orvane::DetectCameraBySerialNumber("21990001");
        ASSERT_TRUE(bySerial);
    }
    EXPECT_LT(silent.TakeRequests(), 2 * perWindow) << "by serial number; one window sends " << perWindow;
}

}  // namespace
