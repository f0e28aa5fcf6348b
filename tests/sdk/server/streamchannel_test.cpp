// The served camera's stream sender on 127.0.0.1, inside the test's network namespace: the
// packets of each frame, consecutive block ids and rising time stamps, a resend that repeats
// the requested packets byte for byte, and the answer for a frame no longer kept.
#include "server/streamchannel.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "servedcamerapeer.h"
#include "server/packetpacer.h"

namespace {

using namespace OrvSdk::Server;
using Packet = std::vector<std::uint8_t>;

constexpr std::uint32_t kLoopback = 0x7F000001;

// The next datagram on the socket, or an empty one after two seconds.
Packet Receive(const UdpSocket& socket) {
    pollfd ready{socket.Descriptor(), POLLIN, 0};
    if (poll(&ready, 1, 2000) != 1) return {};
    Packet packet(kMaxGvspPacket);
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    packet.resize(socket.Receive(packet.data(), packet.size(), address, port));
    return packet;
}

std::uint32_t Word(const Packet& packet, std::size_t offset) { return ServerTest::Read32(packet, offset); }
std::uint16_t BlockId(const Packet& packet) { return static_cast<std::uint16_t>(Word(packet, 0) & 0xFFFF); }
std::uint32_t PacketId(const Packet& packet) { return Word(packet, 4) & 0xFFFFFF; }
std::uint32_t Format(const Packet& packet) { return (Word(packet, 4) >> 24) & 0x7F; }

TEST(StreamChannel, SendsWholeFramesAndResendsRequestedPacketsByteForByte) {
    ServerTest::EmulatedGigEDevice emulated;
    OrvSdk::Emulation::EmulatedDevice& device = emulated.Device();
    device.FindNode("Width")->SetInteger(64, true);
    device.FindNode("Height")->SetInteger(48, true);
    device.FindNode("AcquisitionFrameRateEnable")->SetBoolean(true, true);
    device.FindNode("AcquisitionFrameRateAbs")->SetFloat(200.0, true);
    UdpSocket client(kLoopback, 0);
    CameraClock clock;
    NetworkFaultScript noFaults{{}};
    StreamChannel stream(device, kLoopback, clock, 0, noFaults);
    StreamDestination destination;
    destination.address = kLoopback;
    destination.port = client.LocalPort();
    destination.packetSize = 576;  // 540 image bytes a packet: 3072 bytes in 6 packets
    stream.Start(destination);

    // Three frames as they come: leader, payload 1 to 6, trailer 7.
    std::map<std::pair<std::uint16_t, std::uint32_t>, Packet> sent;
    std::vector<std::uint16_t> blocks;
    std::vector<std::uint64_t> timeStamps;
    while (blocks.size() < 3) {
        const Packet packet = Receive(client);
        ASSERT_FALSE(packet.empty()) << "no packet";
        sent[{BlockId(packet), PacketId(packet)}] = packet;
        if (Format(packet) == 1) {
            ASSERT_EQ(packet.size(), 44U);
            EXPECT_EQ(PacketId(packet), 0U);
            EXPECT_EQ(Word(packet, 20), 0x01080001U) << "Mono8";
            EXPECT_EQ(Word(packet, 24), 64U);
            EXPECT_EQ(Word(packet, 28), 48U);
            blocks.push_back(BlockId(packet));
            timeStamps.push_back((std::uint64_t{Word(packet, 12)} << 32) | Word(packet, 16));
        } else if (Format(packet) == 2) {
            EXPECT_EQ(PacketId(packet), 7U);
        } else {
            ASSERT_EQ(Format(packet), 3U);
            EXPECT_EQ(packet.size(), PacketId(packet) < 6 ? 8U + 540 : 8U + 3072 - 5 * 540);
        }
    }
    for (std::size_t index = 1; index < blocks.size(); ++index) {
        EXPECT_EQ(blocks[index], blocks[index - 1] + 1);
        EXPECT_GT(timeStamps[index], timeStamps[index - 1]);
    }

    stream.Resend(blocks[1], 2, 3);
    std::vector<Packet> resent;
    // Packets of later frames come in between.
    while (resent.size() < 2) {
        const Packet packet = Receive(client);
        ASSERT_FALSE(packet.empty()) << "no resent packet";
        if (BlockId(packet) == blocks[1]) resent.push_back(packet);
    }
    EXPECT_EQ(resent[0], (sent[{blocks[1], 2}]));
    EXPECT_EQ(resent[1], (sent[{blocks[1], 3}]));

    // A frame no longer kept: one header that says so.
    const auto gone = static_cast<std::uint16_t>(blocks[0] + 60000);
    stream.Resend(gone, 1, 6);
    for (;;) {
        const Packet packet = Receive(client);
        ASSERT_FALSE(packet.empty()) << "no answer for the frame no longer kept";
        if (BlockId(packet) != gone) continue;
        EXPECT_EQ(packet.size(), 8U);
        EXPECT_EQ(Word(packet, 0) >> 16, 0x800CU);
        EXPECT_EQ(PacketId(packet), 1U);
        break;
    }
    stream.Stop();
}

// Resends as the script has them: refused (the frame is said to be gone) or sent only once their
// delay has passed, by the control thread that sends the due ones.
TEST(StreamChannel, ScriptedResendsAreRefusedOrDelayed) {
    for (const bool refused : {true, false}) {
        ServerTest::EmulatedGigEDevice emulated;
        OrvSdk::Emulation::EmulatedDevice& device = emulated.Device();
        device.FindNode("Width")->SetInteger(64, true);
        device.FindNode("Height")->SetInteger(48, true);
        UdpSocket client(kLoopback, 0);
        CameraClock clock;
        OrvSdk::Emulation::NetworkFaults faults;
        faults.refuseResends = refused;
        faults.resendDelayMilliseconds = refused ? 0 : 60000;
        NetworkFaultScript script(faults);
        StreamChannel stream(device, kLoopback, clock, 0, script);
        StreamDestination destination;
        destination.address = kLoopback;
        destination.port = client.LocalPort();
        destination.packetSize = 576;
        stream.Start(destination);
        // The first whole frame, up to its trailer: what of its block comes later is resent.
        Packet trailer;
        while (trailer.empty() || Format(trailer) != 2) {
            trailer = Receive(client);
            ASSERT_FALSE(trailer.empty()) << "no frame";
        }
        const std::uint16_t block = BlockId(trailer);
        const auto asked = StreamChannel::Clock::now();
        stream.Resend(block, 2, 2);
        if (!refused) {
            stream.SendDueResends(asked + std::chrono::milliseconds(59000));
            // Not yet due: the next frame comes whole, and nothing of the block before it.
            for (Packet packet; packet.empty() || Format(packet) != 2;) {
                packet = Receive(client);
                ASSERT_FALSE(packet.empty()) << "no next frame";
                EXPECT_NE(BlockId(packet), block) << "resent before its time";
            }
            stream.SendDueResends(asked + std::chrono::milliseconds(60001));
        }
        for (;;) {
            const Packet packet = Receive(client);
            ASSERT_FALSE(packet.empty()) << "no answer to the resend request";
            if (BlockId(packet) != block) continue;
            EXPECT_EQ(Word(packet, 0) >> 16, refused ? 0x800CU : 0U);
            EXPECT_EQ(packet.size(), refused ? 8U : 8U + 540);
            EXPECT_EQ(PacketId(packet), 2U);
            break;
        }
        stream.Stop();
    }
}

// The test packet a client fires to find the packet size: one datagram of the packet size
// less the IP and UDP headers.
TEST(StreamChannel, TheTestPacketHasThePacketSize) {
    ServerTest::EmulatedGigEDevice emulated;
    UdpSocket client(kLoopback, 0);
    CameraClock clock;
    NetworkFaultScript noFaults{{}};
    StreamChannel stream(emulated.Device(), kLoopback, clock, 0, noFaults);
    StreamDestination destination;
    destination.address = kLoopback;
    destination.port = client.LocalPort();
    destination.packetSize = 1500;
    destination.doNotFragment = true;
    stream.SendTestPacket(destination);
    EXPECT_EQ(Receive(client).size(), 1472U);
}

// What a link carries: 1500-byte datagrams take 1538 bytes of wire time each, so that a gigabit
// link carries at most 57 frames of 1920 x 1080 Mono8 a second.
TEST(StreamChannel, LinkPacingCountsEthernetFraming) {
    EXPECT_EQ(WireBytes(1472), 1538U);
    EXPECT_EQ(WireBytes(0), 84U) << "the shortest frame";
    const std::uint64_t imageBytes = std::uint64_t{1920} * 1080;
    const std::uint64_t payloadPackets = (imageBytes + 1463) / 1464;
    const std::uint64_t frameWire = payloadPackets * WireBytes(1472) + WireBytes(44) + WireBytes(16);
    EXPECT_EQ(*ParseLinkRate("1g") / 8 / frameWire, 57U);
    EXPECT_EQ(*ParseLinkRate("10g") / 8 / frameWire, 573U);
    EXPECT_FALSE(ParseLinkRate("100m"));
}

}  // namespace
