// The contract every transport keeps with the runtime above it (transport.h), as a typed suite
// over a peer: each transport's tests instantiate it in a file of their own with the peer they
// run against (INSTANTIATE_TYPED_TEST_SUITE_P(<Transport>, TransportContract, <Peer>, PeerName)).
//
// A peer is a class with
//   static constexpr const char* kSerial;          the serial number of its device
//   static constexpr bool kCanBeRemovedWhileIdle;  whether RemoveDevice works without frames
//   bool Start(std::string& why);                  true when it runs, otherwise why not
//   static std::unique_ptr<ITransport> MakeTransport();
//   void RemoveDevice();                           its device goes away
// A peer that cannot start skips the cases; under CI=true they fail.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <GenICam/GenericException.h>

#include "runtime/transport.h"
#include "support/waiting.h"

namespace TransportContractTest {

using OrvSdk::DeviceProperties;
using OrvSdk::FrameOutcome;
using OrvSdk::FrameStatus;
using OrvSdk::IStream;
using OrvSdk::ITransport;
using OrvSdk::ITransportDevice;
using OrvSdk::NodeKind;
using OrvTest::kTimeout;

// Runs one set of cases against whichever transport and device a peer type supplies. SetUp starts
// the peer, then makes and starts its transport; a case gets the device by serial number through
// CreatePeerDevice and, where it needs frames, opens the device, then a stream on it. TearDown
// drops the device before it stops the transport. The cases work through the runtime's interfaces
// alone, except that the removal case asks the peer to take its device away. These are templates,
// so nothing runs until a test file instantiates them with a peer.
template <class Peer>
class TransportContract : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // Both macros below return from SetUp. GoogleTest then leaves out the case's body but
        // still calls TearDown, which therefore has to cope with a null transport.
        if (!m_peer.Start(why)) {
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string(ci) == "true") FAIL() << why;
            GTEST_SKIP() << why;
        }
        m_transport = Peer::MakeTransport();
        m_transport->Start();
        // Set last, so that TearDown calls Stop only on a transport whose Start has returned.
        m_started = true;
    }

    void TearDown() override {
        // The device came from the transport, so it is destroyed while that is still started. A
        // case's stream is a local of its body and has gone by now.
        m_device.reset();
        if (m_started) m_transport->Stop();
    }

    ITransportDevice& CreatePeerDevice() {
        // The fixture keeps ownership: the reference holds until TearDown or the next call here. A
        // missing device throws because ASSERT macros work only in functions that return void;
        // GoogleTest reports the exception as a failure.
        m_device = m_transport->Create({{"SerialNumber", Peer::kSerial}});
        if (!m_device) throw std::runtime_error("the peer's device is not found");
        return *m_device;
    }

    // Members are destroyed in reverse order, so the peer, declared first, outlives the transport
    // and the device that talk to it.
    Peer m_peer;
    std::unique_ptr<ITransport> m_transport;
    bool m_started = false;
    std::unique_ptr<ITransportDevice> m_device;
};

// Each case defined below must also be named in REGISTER_TYPED_TEST_SUITE_P at the end; GoogleTest
// aborts the program over one that is left out.
TYPED_TEST_SUITE_P(TransportContract);

// The one peer of an instantiation, whose prefix names the transport:
// <Transport>/TransportContract/Peer.<Case>.
struct PeerName {
    template <class Peer>
    static std::string GetName(int /*index*/) {
        return "Peer";
    }
};

TYPED_TEST_P(TransportContract, EnumerationGivesTheSdksDeviceInformation) {
    const std::vector<DeviceProperties> devices = this->m_transport->Enumerate();
    const DeviceProperties* found = nullptr;
    // Other devices may be listed beside the peer's, so it is picked by serial number. The pointer
    // stays valid because the vector is not changed afterwards.
    for (const DeviceProperties& device : devices) {
        const auto serial = device.find("SerialNumber");
        if (serial != device.end() && serial->second == TypeParam::kSerial) found = &device;
    }
    ASSERT_NE(found, nullptr);
    // A fixed value, not one the peer supplies: the device of every peer has to report this class.
    EXPECT_EQ(found->at("DeviceClass"), "BaslerGigE");
    for (const char* name : {"ModelName", "FriendlyName", "FullName"}) {
        ASSERT_EQ(found->count(name), 1U) << name;
        EXPECT_FALSE(found->at(name).empty()) << name;
    }
}

TYPED_TEST_P(TransportContract, CreationFindsOnlyWhatTheFilterMatches) {
    // No match is a null pointer, not an exception; CreatePeerDevice relies on that for its own
    // check.
    EXPECT_EQ(this->m_transport->Create({{"SerialNumber", "no such serial"}}), nullptr);
    ITransportDevice& device = this->CreatePeerDevice();
    EXPECT_EQ(device.GetProperties().at("SerialNumber"), TypeParam::kSerial);
    EXPECT_FALSE(device.IsRemoved());
}

TYPED_TEST_P(TransportContract, NodesHaveTheirKindsAndRefuseWritesOutsideTheirLimits) {
    ITransportDevice& device = this->CreatePeerDevice();
    device.Open();
    EXPECT_EQ(device.FindNode("NoSuchFeature"), nullptr);
    OrvSdk::INode* width = device.FindNode("Width");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->GetKind(), NodeKind::Integer);
    EXPECT_EQ(device.FindNode("Width"), width) << "the same node every time";
    // One increment above the maximum: with a maximum of 1024 and an increment of 4 this writes
    // 1028, which fits the increment, so the range is what must refuse it.
    EXPECT_THROW(width->SetInteger(width->GetIntegerMax() + width->GetIntegerInc(), true),
                 GenICam::OutOfRangeException);
    OrvSdk::INode* pixelFormat = device.FindNode("PixelFormat");
    ASSERT_NE(pixelFormat, nullptr);
    ASSERT_EQ(pixelFormat->GetKind(), NodeKind::Enumeration);
    bool hasMono8 = false;
    for (const OrvSdk::EnumEntryInfo& entry : pixelFormat->GetEntries()) hasMono8 |= entry.symbolic == "Mono8";
    EXPECT_TRUE(hasMono8);
    device.Close();
}

// The listing names nodes only, sorted, and every camera has its user-defined name as a string.
TYPED_TEST_P(TransportContract, TheFeatureNamesAreNodesAndIncludeTheUserDefinedName) {
    ITransportDevice& device = this->CreatePeerDevice();
    // The device is not opened in this case: names, nodes, kinds and the string's length limit
    // have to be there before Open.
    const std::vector<std::string> names = device.GetFeatureNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const std::string& name : names) EXPECT_NE(device.FindNode(name), nullptr) << name;
    for (const char* expected : {"Width", "PixelFormat", "DeviceUserID"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    OrvSdk::INode* userId = device.FindNode("DeviceUserID");
    ASSERT_NE(userId, nullptr);
    EXPECT_EQ(userId->GetKind(), NodeKind::String);
    EXPECT_GT(userId->GetStringMaxLength(), 0);
}

TYPED_TEST_P(TransportContract, TheStreamFillsTheQueuedBuffersInTheirOrder) {
    ITransportDevice& device = this->CreatePeerDevice();
    device.Open();
    const std::unique_ptr<IStream> stream = device.OpenStream();
    const OrvSdk::FrameLayout layout = stream->GetLayout();
    ASSERT_GT(layout.imageSize, 0U);
    // At least one byte for each pixel: 640 by 480 needs 307200 or more. The width is widened to
    // 64 bits first, so the product cannot wrap at 32.
    EXPECT_GE(layout.imageSize, std::uint64_t{layout.width} * layout.height);
    std::vector<std::vector<std::byte>> buffers(3, std::vector<std::byte>(layout.imageSize));
    for (auto& buffer : buffers) stream->Queue(buffer.data());
    stream->StartAcquisition();
    FrameStatus status;
    int frames = 0;
    for (std::size_t frame = 0; frame < 9; ++frame) {
        void* filled = nullptr;
        const FrameOutcome outcome = stream->WaitForFrame(filled, status);
        // A failed frame also uses up a buffer and hands it back in turn, so it counts for the
        // order. Any other outcome ends the case.
        ASSERT_TRUE(outcome == FrameOutcome::Frame || outcome == FrameOutcome::Failed) << frame;
        if (outcome == FrameOutcome::Frame) ++frames;
        // Three buffers go round: frame 4 belongs in buffer 4 % 3 = 1.
        void* const expected = buffers[frame % buffers.size()].data();
        ASSERT_EQ(filled, expected) << "frame " << frame << " goes into the oldest queued buffer";
        // Back to the end of the queue. After frame 0 the order is 1, 2, 0, which is what the
        // modulo above expects.
        stream->Queue(filled);
    }
    // Without this, nine failed frames in the right order would pass.
    EXPECT_GT(frames, 0);
    stream->StopAcquisition();
    device.Close();
}

// The grab engine gives a buffer a receiver keeps away and queues a new one in its place.
TYPED_TEST_P(TransportContract, ABufferQueuedInPlaceOfAFilledOneIsFilledAndTheOtherIsLeftAlone) {
    constexpr std::size_t kQueued = 3;
    constexpr std::size_t kFrames = 9;
    constexpr std::byte kKept{0xA5};
    ITransportDevice& device = this->CreatePeerDevice();
    device.Open();
    std::vector<std::vector<std::byte>> buffers;  // declared first: they outlive the stream
    const std::unique_ptr<IStream> stream = device.OpenStream();
    const OrvSdk::FrameLayout layout = stream->GetLayout();
    // Twelve buffers: three queued at the start and one more for each of the nine frames. Frame f
    // is expected in buffer f, and buffer 3 + f is queued after it, so frame 3 lands in the buffer
    // queued after frame 0.
    buffers.assign(kQueued + kFrames, std::vector<std::byte>(layout.imageSize));
    for (std::size_t i = 0; i < kQueued; ++i) stream->Queue(buffers[i].data());
    stream->StartAcquisition();
    FrameStatus status;
    for (std::size_t frame = 0; frame < kFrames; ++frame) {
        void* filled = nullptr;
        const FrameOutcome outcome = stream->WaitForFrame(filled, status);
        ASSERT_TRUE(outcome == FrameOutcome::Frame || outcome == FrameOutcome::Failed) << frame;
        ASSERT_EQ(filled, buffers[frame].data()) << "frame " << frame << " goes into the oldest queued buffer";
        // Marks the whole buffer once its frame is done. It is not queued again, so a byte that
        // differs at the end was written by the stream.
        std::fill(buffers[frame].begin(), buffers[frame].end(), kKept);
        stream->Queue(buffers[kQueued + frame].data());
    }
    stream->StopAcquisition();
    // Only the nine buffers that were handed back are checked; the last three were still queued
    // and may hold anything.
    for (std::size_t frame = 0; frame < kFrames; ++frame) {
        EXPECT_EQ(std::count(buffers[frame].begin(), buffers[frame].end(), kKept),
                  static_cast<std::ptrdiff_t>(layout.imageSize))
            << "the buffer of frame " << frame << " was filled again";
    }
    device.Close();
}

TYPED_TEST_P(TransportContract, CancelWakesAWaitingStreamAndEndsEveryLaterWait) {
    ITransportDevice& device = this->CreatePeerDevice();
    device.Open();
    const std::unique_ptr<IStream> stream = device.OpenStream();
    stream->StartAcquisition();
    // No buffer queued: no frame can end the wait.
    auto waiting = std::async(std::launch::async, [&stream] {
        // The thread uses the stream by reference. The future is declared after the stream and,
        // coming from std::async, waits for its thread when destroyed, so the stream outlives the
        // wait.
        void* filled = nullptr;
        FrameStatus status;
        return stream->WaitForFrame(filled, status);
    });
    // Still waiting after 50 ms. Should the thread start later than that, Cancel comes first and
    // the wait must end as cancelled all the same.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    stream->Cancel();
    ASSERT_EQ(waiting.wait_for(kTimeout), std::future_status::ready);
    EXPECT_EQ(waiting.get(), FrameOutcome::Cancelled);
    void* filled = nullptr;
    FrameStatus status;
    // The cancellation stays in force: a wait begun after it returns at once instead of blocking
    // for a frame.
    EXPECT_EQ(stream->WaitForFrame(filled, status), FrameOutcome::Cancelled);
}

TYPED_TEST_P(TransportContract, ARemovalWhileOpenAndIdleIsReportedOnce) {
    if (!TypeParam::kCanBeRemovedWhileIdle) GTEST_SKIP() << "this peer is removed only while it streams";
    ITransportDevice& device = this->CreatePeerDevice();
    OrvTest::Recorder<int> removals;
    // Set before Open, so that no removal can come before there is a handler.
    device.SetRemovalHandler([&removals] { removals.Add(); });
    device.Open();
    this->m_peer.RemoveDevice();
    ASSERT_TRUE(removals.WaitFor(1)) << "within the heartbeat's timeout";
    EXPECT_TRUE(device.IsRemoved());
    // The recorder is a local of this case while the device lives until TearDown, so the handler
    // that refers to it has to go first.
    device.SetRemovalHandler(nullptr);
    EXPECT_EQ(removals.Count(), 1U);
}

// clang-format off
REGISTER_TYPED_TEST_SUITE_P(TransportContract,
                            EnumerationGivesTheSdksDeviceInformation,
                            CreationFindsOnlyWhatTheFilterMatches,
                            NodesHaveTheirKindsAndRefuseWritesOutsideTheirLimits,
                            TheFeatureNamesAreNodesAndIncludeTheUserDefinedName,
                            TheStreamFillsTheQueuedBuffersInTheirOrder,
                            ABufferQueuedInPlaceOfAFilledOneIsFilledAndTheOtherIsLeftAlone,
                            CancelWakesAWaitingStreamAndEndsEveryLaterWait,
                            ARemovalWhileOpenAndIdleIsReportedOnce);
// clang-format on

}  // namespace TransportContractTest
