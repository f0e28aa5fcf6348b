// The served camera's control channel over bytes, without sockets: what each malformed or
// refused command is answered with, discovery, the control channel privilege and its
// heartbeat, and feature registers that are the emulated device's own nodes.
#include "server/servedcamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "servedcamerapeer.h"
#include "server/featureregisters.h"
#include "server/memorymap.h"

namespace {

using namespace OrvSdk::Server;
using ServerTest::Command;
using ServerTest::Read32;
using namespace std::chrono_literals;

// Command codes, which Command puts in bytes 2 and 3 of the datagram, after the key and the flags.
// The length follows in bytes 4 and 5, the request id in bytes 6 and 7.
constexpr std::uint16_t kReadRegister = 0x0080;
constexpr std::uint16_t kWriteRegister = 0x0082;
constexpr std::uint16_t kReadMemory = 0x0084;
constexpr std::uint16_t kWriteMemory = 0x0086;
constexpr std::uint32_t kCameraAddress = 0x7F000001;

// Takes the place of the stream sender: it counts the calls and keeps their arguments, so a test
// can tell what a command made the camera do without a packet being sent.
class RecordingStream final : public IStreamControl {
public:
    void Start(const StreamDestination& destination) override {
        ++starts;
        // Only the latest destination is kept, so a test that looks for a second start clears it
        // and the counter first.
        started = destination;
    }
    void Stop() override { ++stops; }
    void Resend(std::uint64_t blockId, std::uint32_t first, std::uint32_t last) override {
        // The block id is narrowed to 32 bits so that the three numbers fit one vector, which a
        // test compares in a single step.
        resends.push_back({static_cast<std::uint32_t>(blockId), first, last});
    }
    void SendTestPacket(const StreamDestination&) override { ++testPackets; }
    // A fixed port that a test expects to read back from the source port register.
    std::uint16_t SourcePort() const override { return 4321; }

    int starts = 0;
    int stops = 0;
    int testPackets = 0;
    StreamDestination started;
    std::vector<std::vector<std::uint32_t>> resends;
};

class ServedCameraTest : public ::testing::Test {
protected:
    ServedCameraTest() {
        ServedCameraSettings settings;
        settings.address = kCameraAddress;
        settings.subnetMask = 0xFF000000;
        // FeatureAddress lays out its blocks from this same list; with another list the addresses
        // it gives could differ from the camera's.
        settings.featureNames = m_emulated.Device().GetFeatureNames();
        settings.currentLayout = [this] { return m_emulated.Device().CurrentLayout(); };
        // Datagrams the camera sends ahead of its answer are kept with their receiver, since
        // Respond returns only the answer itself.
        settings.sendEarly = [this](const Endpoint& to, const std::vector<std::uint8_t>& datagram) {
            m_early.emplace_back(to, datagram);
        };
        // Built in the constructor's body because the settings need the open device. The tests
        // read m_stream and m_clock afterwards to see what the camera did with them.
        m_camera.emplace(m_emulated.Device(), settings, m_stream, m_clock);
    }

    // The time passed is m_now and not the real time, so a test lets a heartbeat lapse by adding
    // to m_now instead of waiting.
    std::optional<std::vector<std::uint8_t>> Send(const std::vector<std::uint8_t>& bytes, const Endpoint& from) {
        return m_camera->Respond(bytes.data(), bytes.size(), from, m_now);
    }
    // The status of the answer; -1 for none.
    int Status(const std::vector<std::uint8_t>& bytes, const Endpoint& from) {
        const auto answer = Send(bytes, from);
        // The status is the upper half of the answer's first word. It has 16 bits, so -1 can't be
        // mistaken for one.
        return answer ? static_cast<int>(Read32(*answer, 0) >> 16) : -1;
    }
    void TakeControl(const Endpoint& from, std::uint32_t privilege = MemoryMap::kPrivilegeControl) {
        // A failed ASSERT leaves only this helper; the test that called it is marked as failed but
        // goes on.
        ASSERT_EQ(Status(Command(kWriteRegister, {MemoryMap::kControlChannelPrivilege, privilege}), from), 0);
    }
    std::uint32_t ReadRegister(std::uint32_t address) {
        const auto answer = Send(Command(kReadRegister, {address}), m_application);
        // A good answer has 12 bytes: 8 of header and the 4 of the value. Anything else gives
        // 0xDEADBEEF, so the caller's comparison fails instead of reading past the end. The read
        // comes from m_application and so also renews its heartbeat when it has control.
        return answer && answer->size() == 12 ? Read32(*answer, 8) : 0xDEADBEEF;
    }
    // The block of the feature's registers.
    // The block the camera gives the feature, laid out as the camera lays them out.
    std::uint32_t FeatureAddress(const std::string& name) {
        const FeatureRegisters registers(m_emulated.Device(), m_emulated.Device().GetFeatureNames());
        for (const FeatureBlock& block : registers.Blocks()) {
            if (block.node->GetName() == name) return block.address;
        }
        // ADD_FAILURE marks the test as failed without returning, which a function with a result
        // needs. The address 0 returned then lies in the bootstrap block, not in a feature.
        ADD_FAILURE() << "the camera serves no feature " << name;
        return 0;
    }

    ServerTest::EmulatedGigEDevice m_emulated;
    RecordingStream m_stream;
    CameraClock m_clock;
    // Declared after the device, the stream and the clock, so it is destroyed before them.
    std::optional<ServedCamera> m_camera;
    std::vector<std::pair<Endpoint, std::vector<std::uint8_t>>> m_early;  // sent before an answer
    // Starts at the real time once for each test and then moves only when the test moves it.
    ServedCamera::Clock::time_point m_now = ServedCamera::Clock::now();
    // The usual controller; m_other is the rival or bystander. They differ in address and in port.
    const Endpoint m_application{0x7F000002, 50000};
    const Endpoint m_other{0x7F000003, 50001};
};

TEST_F(ServedCameraTest, EveryMalformedOrRefusedCommandGetsItsAnswer) {
    TakeControl(m_application);
    const std::uint32_t width = FeatureAddress("Width");
    const std::uint32_t sensorWidth = FeatureAddress("SensorWidth");
    // One mebibyte past the start of Width's block, which the case below takes as beyond the last
    // feature.
    const std::uint32_t end = FeatureAddress("Width") + 0x100000;
    auto lengthBeyond = Command(kReadRegister, {0x0A00});
    // The low byte of the length: it now claims 8 bytes where only 4 follow the header.
    lengthBeyond[5] = 8;
    auto wrongKey = Command(kReadRegister, {0x0A00});
    wrongKey[0] = 0x43;
    auto halfWord = Command(kReadMemory, {0x0200, 4});
    // A length of 6 lies within the 8 bytes that follow, so only the rule of whole words can
    // refuse it.
    halfWord[5] = 6;
    // The cases run in order on one camera that m_application controls. Feature values are 64
    // bits, high word first, so {width, 0, 641} writes 641 and {width, 64} only half a register.
    // The maximum starts 16 bytes into a block. The read of 8 bytes at 0x0FFC would end at 0x1004,
    // 4 bytes past the bootstrap block.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        Endpoint from;
        int status;  // -1: no answer
    } const cases[] = {
        // clang-format off
        {"truncated header", {0x42, 0x01, 0x00, 0x80, 0x00}, m_application, -1},
        {"wrong key", wrongKey, m_application, -1},
        {"no acknowledge asked", Command(kReadRegister, {0x0A00}, ServerTest::NextRequestId(), 0x00), m_application, -1},
        {"length beyond the datagram", lengthBeyond, m_application, 0x800E},
        {"length not whole words", halfWord, m_application, 0x800E},
        {"unknown command", Command(0x0100, {0}), m_application, 0x8001},
        {"register read unaligned", Command(kReadRegister, {0x0A02}), m_application, 0x8005},
        {"register read beyond the bootstrap block", Command(kReadRegister, {0x1000}), m_application, 0x8003},
        {"memory read unaligned", Command(kReadMemory, {0x0202, 4}), m_application, 0x8005},
        {"memory read of no bytes", Command(kReadMemory, {0x0200, 0}), m_application, 0x8002},
        {"memory read above the datagram's room", Command(kReadMemory, {0x0200, 540}), m_application, 0x8002},
        {"memory read across the bootstrap block's end", Command(kReadMemory, {0x0FFC, 8}), m_application, 0x8003},
        {"memory read beyond the description", Command(kReadMemory, {0x00F00000, 4}), m_application, 0x8003},
        {"memory read beyond the features", Command(kReadMemory, {end, 8}), m_application, 0x8003},
        {"write without control", Command(kWriteRegister, {0x0D18, 1}), m_other, 0x8006},
        {"taking control the controller has", Command(kWriteRegister, {0x0A00, 2}), m_other, 0x8006},
        {"write of a read-only register", Command(kWriteRegister, {0x0000, 1}), m_application, 0x8004},
        {"write of the description", Command(kWriteMemory, {MemoryMap::kDescription, 0}), m_application, 0x8004},
        {"write of a feature's maximum", Command(kWriteMemory, {width + 16, 0, 64}), m_application, 0x8004},
        {"write of half a feature register", Command(kWriteMemory, {width, 64}), m_application, 0x8003},
        {"write of a read-only feature", Command(kWriteMemory, {sensorWidth, 0, 64}), m_application, 0x8004},
        {"write off the feature's increment", Command(kWriteMemory, {width, 0, 641}), m_application, 0x8002},
        {"write above the feature's maximum", Command(kWriteMemory, {width, 0, 4096}), m_application, 0x8002},
        {"malformed resend request", Command(0x0040, {1, 2}, ServerTest::NextRequestId(), 0x00), m_application, -1},
        // clang-format on
    };
    for (const Case& refused : cases) {
        EXPECT_EQ(Status(refused.bytes, refused.from), refused.status) << refused.what;
    }
    // None of them changed the camera.
    EXPECT_EQ(m_emulated.Device().FindNode("Width")->GetInteger(), 1280);
    EXPECT_EQ(ReadRegister(MemoryMap::kStreamChannelDestination), 0U);
}

TEST_F(ServedCameraTest, DiscoveryAnswersWithTheBootstrapStringsAndTheNameWritten) {
    TakeControl(m_application);
    // The user-defined name, 16 bytes at 0xE8, as a client writes it.
    ASSERT_EQ(Status(Command(kWriteMemory, {0x00E8, 0x4C696E65, 0x2D370000, 0, 0}), m_application), 0);
    // Discovery comes from a sender without control and is answered all the same. The id 0xFFFF is
    // easy to find again in the answer's header.
    const auto answer = Send(Command(0x0002, {}, 0xFFFF), m_other);
    ASSERT_TRUE(answer);
    // After the 8 bytes of header come the bootstrap registers from address 0 to the end of the
    // 16-byte name: 0xE8 + 16 = 0xF8. This is an ASSERT because the checks below read at fixed
    // places in the answer.
    ASSERT_EQ(answer->size(), 8U + 0xF8);
    // Status 0 in the upper half, and in the lower half the acknowledge code, one above the
    // command's 0x0002.
    EXPECT_EQ(Read32(*answer, 0), 0x00000003U);
    // The length 0xF8, then the id of the command.
    EXPECT_EQ(Read32(*answer, 4), 0x00F8FFFFU);
    // Turns a bootstrap address into a place in the answer by skipping the header, and reads up to
    // the first zero byte.
    const auto text = [&answer](std::size_t address) {
        return std::string(reinterpret_cast<const char*>(answer->data() + 8 + address));
    };
    EXPECT_EQ(Read32(*answer, 8 + 0x24), kCameraAddress);
    EXPECT_EQ(text(0x68), "Emulated GigE Camera");
    EXPECT_EQ(text(0xD8), "21000001");
    // The two words written above, read byte by byte from the top; the zeros after them end the
    // string.
    EXPECT_EQ(text(0xE8), "Line-7");
}

TEST_F(ServedCameraTest, ControlPassesOnWhenReleasedOrWhenTheHeartbeatLapses) {
    TakeControl(m_application, MemoryMap::kPrivilegeExclusive);
    EXPECT_EQ(Status(Command(kReadRegister, {0x0A00}), m_other), 0x8006) << "exclusive: no reads for others";
    EXPECT_EQ(ReadRegister(MemoryMap::kControlChannelPrivilege), MemoryMap::kPrivilegeExclusive);
    // The write succeeds although 100 is too short: the camera raises the value instead of
    // refusing it, as the next read shows.
    ASSERT_EQ(Status(Command(kWriteRegister, {MemoryMap::kHeartbeatTimeout, 100}), m_application), 0);
    EXPECT_EQ(ReadRegister(MemoryMap::kHeartbeatTimeout), 500U) << "the heartbeat's shortest timeout";
    // Each command of the controller is a heartbeat.
    m_now += 400ms;
    // 400 ms is within the 500 ms timeout, and this read starts the count anew.
    EXPECT_EQ(ReadRegister(MemoryMap::kControlChannelPrivilege), MemoryMap::kPrivilegeExclusive);
    m_now += 400ms;
    // 800 ms have passed since the timeout was written but only 400 since the last read. Without
    // the renewal by that read the privilege would be free here.
    EXPECT_EQ(Status(Command(kWriteRegister, {0x0A00, 2}), m_other), 0x8006) << "the heartbeat is fresh";
    m_now += 600ms;
    // Now 1000 ms have passed since the controller's last command, so another client gets control
    // without a release.
    TakeControl(m_other);
    EXPECT_EQ(m_stream.stops, 1) << "a lapsed controller's acquisition ends";
    EXPECT_EQ(Status(Command(kWriteRegister, {0x0D18, 1}), m_application), 0x8006);
    // Writing 0 gives the privilege back, so m_application can take it at once, with no time
    // passing.
    ASSERT_EQ(Status(Command(kWriteRegister, {0x0A00, 0}), m_other), 0);
    TakeControl(m_application);
}

TEST_F(ServedCameraTest, FeatureRegistersAreTheDevicesNodes) {
    TakeControl(m_application);
    const std::uint32_t width = FeatureAddress("Width");
    // The value goes as two words, high word first: 0 and 640.
    ASSERT_EQ(Status(Command(kWriteMemory, {width, 0, 640}), m_application), 0);
    EXPECT_EQ(m_emulated.Device().FindNode("Width")->GetInteger(), 640);
    // The camera model's dependencies show: OffsetX may now reach 1280 - 640.
    const auto offsetX = Send(Command(kReadMemory, {FeatureAddress("OffsetX"), 32}), m_application);
    ASSERT_TRUE(offsetX);
    // A memory read's answer has 12 bytes before the data, 4 more than the header; the feature's
    // whole block of 32 follows.
    ASSERT_EQ(offsetX->size(), 12U + 32);
    // The maximum is the 64-bit value at offset 16 of the block, so its low word is at 20. The
    // increment's low word is at 28 in the same way.
    EXPECT_EQ(Read32(*offsetX, 12 + 20), 640U) << "maximum";
    EXPECT_EQ(Read32(*offsetX, 12 + 28), 16U) << "increment";
    // The payload size follows the new width as well: 640 * 1024 = 655360 bytes.
    EXPECT_EQ(ReadRegister(MemoryMap::kPayloadSize), 640U * 1024);
    // The packet size register is the device's GevSCPSPacketSize, its do-not-fragment bit the camera's.
    ASSERT_EQ(Status(Command(kWriteRegister, {MemoryMap::kStreamChannelPacketSize, 0x40000000 | 9000}), m_application),
              0);
    // The node gets 9000 without the flag in the upper bits; the register read back joins the two
    // again.
    EXPECT_EQ(m_emulated.Device().FindNode("GevSCPSPacketSize")->GetInteger(), 9000);
    EXPECT_EQ(ReadRegister(MemoryMap::kStreamChannelPacketSize), 0x40000000U | 9000);
    EXPECT_EQ(Status(Command(kWriteRegister, {MemoryMap::kStreamChannelPacketSize, 100}), m_application), 0x8002);
}

// While the device's stream acquires, its image layout is write-protected on the wire as
// in-process; the other features are not.
TEST_F(ServedCameraTest, TheLayoutIsWriteProtectedWhileTheDeviceAcquires) {
    TakeControl(m_application);
    const std::uint32_t width = FeatureAddress("Width");
    // Opened on the device itself and not by the acquisition register, so the protection seen here
    // comes from the device's own state.
    std::unique_ptr<OrvSdk::IStream> stream = m_emulated.Device().OpenStream();
    stream->StartAcquisition();
    // The same write succeeds at the end of the test, so it is the acquisition and not the value
    // that is refused.
    EXPECT_EQ(Status(Command(kWriteMemory, {width, 0, 640}), m_application), 0x8004);
    EXPECT_EQ(m_emulated.Device().FindNode("Width")->GetInteger(), 1280);
    EXPECT_EQ(Status(Command(kWriteMemory, {FeatureAddress("GainRaw"), 0, 100}), m_application), 0);
    // The acquisition is ended and the stream released before the write is tried again.
    stream->Cancel();
    stream.reset();
    EXPECT_EQ(Status(Command(kWriteMemory, {width, 0, 640}), m_application), 0);
}

// A client that lost an answer sends the command again with its id: the answer comes again,
// the write is not repeated.
TEST_F(ServedCameraTest, ARepeatedWriteIsAnsweredAgainAndNotDoneTwice) {
    TakeControl(m_application);
    // Built once, so that both sends carry the same request id.
    const std::vector<std::uint8_t> start = Command(kWriteRegister, {MemoryMap::kAcquisitionStart, 1});
    const auto first = Send(start, m_application);
    // The record is cleared after the first send, so a start seen later can only come from the
    // repetition.
    m_stream.started = {};
    m_stream.starts = 0;
    const auto again = Send(start, m_application);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(m_stream.starts, 0);
    // The same id from another sender, or the next id, is a command of its own.
    const std::uint16_t next = ServerTest::NextRequestId();
    EXPECT_EQ(Status(Command(kWriteRegister, {MemoryMap::kAcquisitionStart, 1}, next), m_application), 0);
    EXPECT_EQ(m_stream.starts, 1);
    // If the camera knew repetitions by the id alone, m_other would get the controller's stored
    // success here instead of a refusal.
    EXPECT_EQ(Status(Command(kWriteRegister, {MemoryMap::kAcquisitionStart, 1}, next), m_other), 0x8006);
}

TEST_F(ServedCameraTest, AcquisitionStartsWithTheStreamChannelsRegistersAndResendsReachTheStream) {
    TakeControl(m_application);
    // One command writes three registers, each given as an address and its value.
    ASSERT_EQ(
        Status(Command(kWriteRegister, {MemoryMap::kStreamChannelDestination, 0x7F000002, MemoryMap::kStreamChannelPort,
                                        40000, MemoryMap::kStreamChannelPacketDelay, 250}),
               m_application),
        0);
    EXPECT_EQ(ReadRegister(MemoryMap::kStreamChannelSourcePort), 4321U);
    // Kept so that the pending acknowledge can be matched to the command that caused it.
    const std::uint16_t startId = ServerTest::NextRequestId();
    ASSERT_EQ(Status(Command(kWriteRegister, {MemoryMap::kAcquisitionStart, 1}, startId), m_application), 0);
    ASSERT_EQ(m_stream.starts, 1);
    // Starting is slow: a pending acknowledge went first, with the command's id and a time.
    ASSERT_EQ(m_early.size(), 1U);
    EXPECT_EQ(m_early[0].first, m_application);
    ASSERT_EQ(m_early[0].second.size(), 12U);
    // Status 0 and the code of the pending acknowledge. The next word holds its length of 4 bytes
    // and the start command's id.
    EXPECT_EQ(Read32(m_early[0].second, 0), 0x00000089U);
    EXPECT_EQ(Read32(m_early[0].second, 4), 0x00040000U | startId);
    EXPECT_GT(Read32(m_early[0].second, 8), 0U);
    EXPECT_EQ(m_stream.started.address, 0x7F000002U);
    EXPECT_EQ(m_stream.started.port, 40000);
    // This test writes no packet size, so 1500 is what the camera had from the start.
    EXPECT_EQ(m_stream.started.packetSize, 1500U);
    EXPECT_EQ(m_stream.started.packetDelayTicks, 250U);
    // A resend request is never acknowledged; it comes from the client's stream socket.
    EXPECT_EQ(Status(Command(0x0040, {7, 3, 5}, ServerTest::NextRequestId(), 0x00), m_other), -1);
    ASSERT_EQ(m_stream.resends.size(), 1U);
    // The request's words arrive in their order: block, first packet, last packet.
    EXPECT_EQ(m_stream.resends[0], (std::vector<std::uint32_t>{7, 3, 5}));
    // Closing the stream channel ends the acquisition.
    ASSERT_EQ(Status(Command(kWriteRegister, {MemoryMap::kStreamChannelPort, 0}), m_application), 0);
    // Exactly one stop, so neither the start nor the resend request caused one.
    EXPECT_EQ(m_stream.stops, 1);
}

TEST_F(ServedCameraTest, TheTimeStampLatchesTheCamerasClock) {
    TakeControl(m_application);
    // A thousand million ticks a second, which makes a tick one nanosecond.
    EXPECT_EQ(ReadRegister(MemoryMap::kTickFrequencyLow), 1000000000U);
    // Read from the clock that the camera was given. Time stamps don't follow m_now, so the test
    // can only enclose the latched value between two readings.
    const std::uint64_t before = m_clock.Now();
    ASSERT_EQ(
        Status(Command(kWriteRegister, {MemoryMap::kTimestampControl, MemoryMap::kTimestampLatch}), m_application), 0);
    // The 64-bit value takes two reads, high word first. Latching keeps it still in between; with
    // a running clock the halves could belong to different times.
    const std::uint64_t latched = (std::uint64_t{ReadRegister(MemoryMap::kTimestampValueHigh)} << 32) |
                                  ReadRegister(MemoryMap::kTimestampValueLow);
    EXPECT_GE(latched, before);
    EXPECT_LE(latched, m_clock.Now());
}

}  // namespace
