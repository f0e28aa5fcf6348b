// GVCP discovery's messages: the command sent and the acknowledge read back, without a
// network. Discovery over sockets runs in the camera tests, inside their namespace.
#include "runtime/transport/gigevision/discovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace OrvSdk::GigEVision {
namespace {

// A text field of the answer, without its terminating zero: the buffer is zeroed already, and
// a field that the text fills has none.
void PutText(std::uint8_t* field, std::string_view text) { std::copy(text.begin(), text.end(), field); }

std::vector<std::uint8_t> Ack() {
    std::vector<std::uint8_t> ack(8 + 0xF8, 0);
    const std::uint8_t header[] = {0x00, 0x00, 0x00, 0x03, 0x00, 0xF8, 0x12, 0x34};
    std::memcpy(ack.data(), header, sizeof header);
    std::uint8_t* payload = ack.data() + 8;
    const std::uint8_t mac[] = {0x00, 0x30, 0x53, 0x0a, 0xbc, 0xde};
    std::memcpy(payload + 0x0A, mac, sizeof mac);
    const std::uint8_t ip[] = {192, 168, 3, 40};
    std::memcpy(payload + 0x24, ip, sizeof ip);
    PutText(payload + 0x48, "Maker");
    PutText(payload + 0x68, "Model 7");
    PutText(payload + 0x88, "1.2");
    PutText(payload + 0xD8, "21990001");
    PutText(payload + 0xE8, "0123456789abcdef");  // fills its field, no zero
    return ack;
}

TEST(Discovery, CommandAsksForAnAcknowledge) {
    const std::vector<std::uint8_t> expected = {0x42, 0x01, 0x00, 0x02, 0x00, 0x00, 0xAB, 0xCD};
    EXPECT_EQ(DiscoveryCommand(0xABCD), expected);
}

TEST(Discovery, AcknowledgeGivesTheDevicesIdentity) {
    const std::vector<std::uint8_t> ack = Ack();
    const auto device = ParseDiscoveryAck(ack.data(), ack.size());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->deviceAddress, (192u << 24) | (168u << 16) | (3u << 8) | 40u);
    EXPECT_EQ(device->macAddress, "00:30:53:0a:bc:de");
    EXPECT_EQ(device->manufacturerName, "Maker");
    EXPECT_EQ(device->modelName, "Model 7");
    EXPECT_EQ(device->deviceVersion, "1.2");
    EXPECT_EQ(device->serialNumber, "21990001");
    EXPECT_EQ(device->userDefinedName, "0123456789abcdef");
}

TEST(Discovery, WhatIsNoAcknowledgeIsIgnored) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    } const cases[] = {
        {"error status", 1, 0x01},
        {"another answer", 3, 0x85},
        {"a shorter payload", 5, 0x10},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> ack = Ack();
        ack[c.offset] = c.value;
        EXPECT_FALSE(ParseDiscoveryAck(ack.data(), ack.size())) << c.what;
    }
    const std::vector<std::uint8_t> ack = Ack();
    EXPECT_FALSE(ParseDiscoveryAck(ack.data(), ack.size() - 1)) << "truncated";
}

}  // namespace
}  // namespace OrvSdk::GigEVision
