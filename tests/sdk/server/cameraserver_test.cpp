// The served camera's server on 127.0.0.1, inside the test's network namespace: it answers on
// its GVCP port and to a discovery broadcast, streams once a client has set it up, and its end
// leaves no thread and no socket behind, mid-acquisition too.
#include "server/cameraserver.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <filesystem>
#include <vector>

#include "servedcamerapeer.h"

namespace {

using namespace OrvSdk::Server;
using ServerTest::Command;
using ServerTest::Read32;

constexpr std::uint32_t kLoopback = 0x7F000001;

std::size_t Entries(const char* folder) {
    const std::filesystem::directory_iterator entries(folder);
    return static_cast<std::size_t>(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)));
}

std::vector<std::uint8_t> Ask(const UdpSocket& client, const std::vector<std::uint8_t>& command,
                              std::uint32_t to = kLoopback) {
    if (!client.SendTo(command.data(), command.size(), to, kGvcpPort)) return {};
    pollfd ready{client.Descriptor(), POLLIN, 0};
    std::vector<std::uint8_t> answer(2048);
    for (;;) {
        if (poll(&ready, 1, 2000) != 1) return {};
        std::uint32_t address = 0;
        std::uint16_t port = 0;
        answer.resize(client.Receive(answer.data(), answer.size(), address, port));
        // Packets of the stream come to another socket; a pending acknowledge comes first.
        if (answer.size() < 4 || Read32(answer, 0) != 0x00000089) return answer;
        answer.resize(2048);
    }
}

TEST(CameraServer, AnswersStreamsAndLeavesNothingBehind) {
    ServerTest::EmulatedGigEDevice emulated;
    emulated.Device().FindNode("Width")->SetInteger(64, true);
    emulated.Device().FindNode("Height")->SetInteger(48, true);
    const std::size_t threads = Entries("/proc/self/task");
    const std::size_t descriptors = Entries("/proc/self/fd");
    {
        CameraServer server(emulated.Device(), ServerSettings{kLoopback, 0, false, {}});
        UdpSocket client(kLoopback, 0);
        const int on = 1;
        ASSERT_EQ(setsockopt(client.Descriptor(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on), 0);
        UdpSocket stream(kLoopback, 0);
        // A broadcast on lo's subnet reaches it.
        const std::vector<std::uint8_t> discovery = Ask(client, Command(0x0002, {}, 0xFFFF), 0x7FFFFFFF);
        ASSERT_EQ(discovery.size(), 8U + 0xF8);
        EXPECT_EQ(Read32(discovery, 8 + 0x24), kLoopback);
        for (const std::vector<std::uint8_t>& command : {
                 Command(0x0082, {0x0A00, 2}),
                 Command(0x0082, {0x0D18, kLoopback, 0x0D00, stream.LocalPort()}),
                 Command(0x0082, {0x8000, 1}),
             }) {
            const std::vector<std::uint8_t> answer = Ask(client, command);
            ASSERT_GE(answer.size(), 8U);
            EXPECT_EQ(Read32(answer, 0) >> 16, 0U);
        }
        pollfd ready{stream.Descriptor(), POLLIN, 0};
        EXPECT_EQ(poll(&ready, 1, 2000), 1) << "no stream packet";
        // Ends while it streams.
    }
    EXPECT_EQ(Entries("/proc/self/task"), threads);
    EXPECT_EQ(Entries("/proc/self/fd"), descriptors);
}

}  // namespace
