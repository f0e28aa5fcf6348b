// A description's network faults as read, and the script the served camera follows: the same
// seed the same packets, bursts where they are described, and the silences after their frames.
#include "server/networkfaultscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/transport/emulation/description.h"

namespace {

using OrvSdk::Emulation::NetworkFaults;
using OrvSdk::Server::NetworkFaultScript;
using OrvSdk::Server::PacketFate;

// Checks how network faults are read from a description and how NetworkFaultScript turns them into
// a course of events, with no socket or clock involved. The script is asked in two ways:
// NextPacket gives the fate of single packets, for loss, bursts, reordering and duplicates, and
// PacketsOfNextFrame gives how much of a frame goes out, for the silences. Fates makes a new
// script on each call, so two calls with equal faults both start from the seed.
std::vector<PacketFate> Fates(const NetworkFaults& faults, int count) {
    NetworkFaultScript script(faults);
    std::vector<PacketFate> fates;
    for (int index = 0; index < count; ++index) fates.push_back(script.NextPacket());
    return fates;
}

TEST(NetworkFaults, EveryKeyIsRead) {
    const OrvSdk::Emulation::Description description = OrvSdk::Emulation::ParseDescription(
        R"({ "devices": [ { "deviceClass": "BaslerGigE", "networkFaults": { "seed": 9, "loss": 0.01,
             "lossBursts": { "every": 1000, "length": 40 }, "reorder": 0.02, "duplicates": 0.03,
             "refuseResends": true, "resendDelayMilliseconds": 20, "acknowledgeDelayMilliseconds": 300,
             "heartbeatStopsAfterFrames": 7, "goneAfterFrames": 8, "restartAfterMilliseconds": 2000 } } ] })",
        "test");
    // Every key in the text has a value of its own, so one read into another's field shows up. The
    // ratios are compared exactly.
    const NetworkFaults& faults = description.devices.at(0).networkFaults;
    EXPECT_EQ(faults.seed, 9U);
    EXPECT_EQ(faults.lossRatio, 0.01);
    EXPECT_EQ(faults.burstEvery, 1000U);
    EXPECT_EQ(faults.burstLength, 40U);
    EXPECT_EQ(faults.reorderRatio, 0.02);
    EXPECT_EQ(faults.duplicateRatio, 0.03);
    EXPECT_TRUE(faults.refuseResends);
    EXPECT_EQ(faults.resendDelayMilliseconds, 20U);
    EXPECT_EQ(faults.acknowledgeDelayMilliseconds, 300U);
    EXPECT_EQ(faults.heartbeatStopsAfterFrames, 7U);
    EXPECT_EQ(faults.goneAfterFrames, 8U);
    EXPECT_EQ(faults.restartAfterMilliseconds, 2000U);
}

TEST(NetworkFaults, ASeedNamesOneRun) {
    NetworkFaults faults;
    faults.lossRatio = 0.05;
    faults.reorderRatio = 0.05;
    faults.duplicateRatio = 0.05;
    faults.seed = 1;
    const std::vector<PacketFate> first = Fates(faults, 100000);
    EXPECT_EQ(Fates(faults, 100000), first);
    faults.seed = 2;
    EXPECT_NE(Fates(faults, 100000), first);
    // Each ratio holds to within a fifth over many packets; a duplicate or a reordering is
    // drawn only for a packet that is not lost.
    const auto count = [&first](PacketFate fate) { return std::count(first.begin(), first.end(), fate); };
    // Of 100000 packets 5000 are lost; 5% of the other 95000 gives 4750 held; 5% of the 90250 then
    // left gives about 4510 duplicates. Changing the order of the draws changes these numbers.
    EXPECT_NEAR(count(PacketFate::Lose), 5000, 1000);
    EXPECT_NEAR(count(PacketFate::Hold), 4750, 950);
    EXPECT_NEAR(count(PacketFate::Duplicate), 4510, 900);
}

TEST(NetworkFaults, BurstsLoseTheLastPacketsOfEachPeriod) {
    NetworkFaults faults;
    faults.burstEvery = 10;
    faults.burstLength = 3;
    const std::vector<PacketFate> fates = Fates(faults, 30);
    for (std::size_t index = 0; index < fates.size(); ++index) {
        // With a period of 10 and a length of 3, indexes 7 to 9, 17 to 19 and 27 to 29 are lost.
        // The ratios are left unset, so the rest are sent.
        EXPECT_EQ(fates[index], index % 10 >= 7 ? PacketFate::Lose : PacketFate::Send) << index;
    }
}

// One setting of the two silences and what it leads to. A frame count of 0 turns that silence off;
// silent and gone are the state after the last listed frame.
struct SilenceCase {
    std::uint64_t heartbeatStopsAfterFrames;
    std::uint64_t goneAfterFrames;
    std::vector<std::uint32_t> packetsSent;  // of frames of 100 packets
    bool silent;
    bool gone;
};

TEST(NetworkFaults, SilencesComeAfterTheirFramesAndARestartEndsThem) {
    const SilenceCase cases[] = {
        {0, 0, {100, 100, 100, 100}, false, false},
        {2, 0, {100, 100, 100, 100}, true, false},  // the stream goes on
        {0, 2, {100, 100, 50, 0}, true, true},      // gone mid-frame
        {1, 3, {100, 100, 100, 50}, true, true},
    };
    for (const SilenceCase& silence : cases) {
        NetworkFaults faults;
        faults.heartbeatStopsAfterFrames = silence.heartbeatStopsAfterFrames;
        faults.goneAfterFrames = silence.goneAfterFrames;
        NetworkFaultScript script(faults);
        std::vector<std::uint32_t> sent;
        for (std::size_t frame = 0; frame < silence.packetsSent.size(); ++frame) {
            // Looked at before each frame is asked for: with a count of 2, the heartbeat must
            // still be answered ahead of frames 0 and 1.
            EXPECT_FALSE(script.IsSilent() && frame < silence.heartbeatStopsAfterFrames);
            sent.push_back(script.PacketsOfNextFrame(100));
        }
        EXPECT_EQ(sent, silence.packetsSent);
        EXPECT_EQ(script.IsSilent(), silence.silent);
        EXPECT_EQ(script.IsGone(), silence.gone);
        // A camera that is gone sends 0 packets of its next frame, as the third case shows, so the
        // full 100 below needs the frame count to be cleared too.
        script.Restart();
        EXPECT_FALSE(script.IsSilent());
        EXPECT_EQ(script.PacketsOfNextFrame(100), 100U) << "the frames count from 0 again";
    }
}

}  // namespace
