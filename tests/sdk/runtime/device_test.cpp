// The device facade and its grab engine, end to end: through the runtime's entry, on emulated
// cameras described by the grab-*.json fixtures, with a receiver of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
// (after windows.h)
#include <tlhelp32.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <GenICam/GenericException.h>
#include <pylon/BaslerGigEEnums.h>

#include "devicereceiver.h"
#include "runtimeinterface/runtimeinterface.h"
#include "runtimesession.h"
#include "support/cameraemulation.h"
#include "support/fixtures.h"
#include "support/raisedexception.h"
#include "support/waiting.h"

namespace {

using GenICam::AccessException;
using GenICam::InvalidArgumentException;
using GenICam::LogicalErrorException;
using GenICam::RuntimeException;
using OrvSdk::GrabResultData;
using OrvSdk::IDevice;
using OrvSdkTest::NodeOf;
using OrvSdkTest::Receiver;
using OrvTest::kTimeout;
using OrvTest::TextRaisedBy;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::uint64_t kImageSize = std::uint64_t{64} * 48;  // Mono8 in the fixtures

// The system's id of the calling thread.
#if defined(_WIN32)
using SystemThreadId = DWORD;
SystemThreadId CurrentThreadId() { return GetCurrentThreadId(); }
#else
using SystemThreadId = pid_t;
SystemThreadId CurrentThreadId() { return gettid(); }
#endif

// The threads the process has now.
std::size_t ThreadCount() {
#if defined(_WIN32)
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
    std::size_t count = 0;
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
        if (thread.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
#else
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
#endif
}

// Reduces the records to their image numbers, in the order of arrival, so that one ElementsAre
// checks order, gaps and repeats together.
std::vector<std::uint64_t> Numbers(const std::vector<Receiver::Image>& images) {
    std::vector<std::uint64_t> numbers;
    for (const auto& image : images) numbers.push_back(image.number);
    return numbers;
}

// Holds one emulation, the runtime on it, the devices a test creates and the receiver they share.
// A test calls OpenCamera, or Initialize followed by Create where it needs the device before it is
// open. The devices report to m_receiver by pointer, so they have to be destroyed before the
// members go, which TearDown sees to.
class GrabTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so a camera left open or grabbing is
    // still destroyed here. Devices go before Terminate, as they came from the runtime. The null
    // check covers a test whose Initialize got no runtime.
    void TearDown() override {
        for (IDevice* device : m_devices) m_runtime->DestroyDevice(device);
        if (m_runtime != nullptr) m_runtime->Terminate();
    }

    // Initialises the runtime on the fixture, with the trace on.
    void Initialize(const char* fixture) {
        // The emulation has to stand before the runtime is fetched and initialised on it. It is an
        // optional because each test picks its fixture in its body, after the members are
        // constructed.
        m_emulation.emplace(OrvTest::FixturePath(fixture));
        m_runtime = OrvSdkRuntimeEntry(OrvSdk::kRuntimeInterfaceVersion);
        ASSERT_NE(m_runtime, nullptr);
        m_runtime->Initialize();
    }

    // A device of the fixture, not yet open, reporting to m_receiver; destroyed at the end.
    IDevice& Create(const char* serial) {
        // Needs Initialize first. The device is listed before SetEvents is called on it, so that
        // TearDown destroys it whatever happens next.
        IDevice* device = m_runtime->CreateDevice({{"SerialNumber", serial}});
        m_devices.push_back(device);
        device->SetEvents(&m_receiver);
        return *device;
    }

    // The reference stays valid until Destroy or TearDown destroys the device.
    IDevice& OpenCamera(const char* fixture, const char* serial) {
        Initialize(fixture);
        IDevice& device = Create(serial);
        device.Open();
        return device;
    }

    // For a device that Create returned and that is still listed: erasing the end iterator of a
    // failed find would be undefined. Taking it out of the list keeps TearDown from destroying it
    // a second time. The caller's reference is dead afterwards.
    void Destroy(IDevice& device) {
        m_devices.erase(std::find(m_devices.begin(), m_devices.end(), &device));
        m_runtime->DestroyDevice(&device);
    }

    // The trace lines of the device facade's own calls.
    std::vector<std::string> DeviceTraceLines() const {
        return m_emulation->TraceLinesOf({"Open", "Close", "StartGrabbing", "StopGrabbing"});
    }

    // Declared first and so destroyed last, after the receiver and after TearDown has terminated
    // the runtime.
    std::optional<OrvTest::CameraEmulation> m_emulation;
    OrvSdk::IRuntime* m_runtime = nullptr;
    // What TearDown still has to destroy. A test that destroys a device without Destroy must also
    // take it out of here.
    std::vector<IDevice*> m_devices;
    // One receiver for all devices and grabs of a test: its records add up, so the counts to wait
    // for are totals, not counts per grab.
    Receiver m_receiver;
};

TEST_F(GrabTest, CountedGrabDeliversThatManyImagesInOrderAndEnds) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    // The last image ends grabbing before it is delivered: its own handler already sees the
    // camera idle. Asked from inside the handlers, on the grab thread, so that no timing decides.
    std::vector<bool> grabbingInHandler;  // the grab thread's alone until the handlers are done
    m_receiver.onImage = [&](const GrabResultData&) { grabbingInHandler.push_back(camera.IsGrabbing()); };
    // The arguments are counted, maxImages, strategy and loop, in the order of the Case struct in
    // the refusal test below.
    camera.StartGrabbing(true, 5, 0, 0);
    // Waits for handled images, not just recorded ones: the receiver records an image before it
    // runs the hook, so five records could exist while the fifth handler is still appending to
    // grabbingInHandler.
    ASSERT_TRUE(m_receiver.WaitForHandledImages(5));
    EXPECT_THAT(grabbingInHandler, ElementsAre(true, true, true, true, false));
    EXPECT_FALSE(camera.IsGrabbing());
    camera.StopGrabbing();  // joins the grab thread: nothing more can come

    const auto images = m_receiver.Images();
    EXPECT_THAT(Numbers(images), ElementsAre(1, 2, 3, 4, 5));
    for (const auto& image : images) {
        EXPECT_TRUE(image.succeeded);
        // Holds because this is the first grab of a fresh camera: the frame counter, read from the
        // first 8 bytes of the buffer, and the image number both start at 1.
        EXPECT_EQ(image.frameCounter, image.number);
        EXPECT_EQ(image.size, kImageSize);
        EXPECT_EQ(image.pixelFormat, "Mono8");
        EXPECT_EQ(image.thread, images.front().thread);
    }
    EXPECT_NE(images.front().thread, std::this_thread::get_id());
    const OrvSdk::GrabStatistics statistics = camera.GetStatistics();
    EXPECT_EQ(statistics.delivered, 5u);
    EXPECT_EQ(statistics.failed, 0u);
    EXPECT_EQ(statistics.skipped, 0u);
    EXPECT_EQ(statistics.handlerErrors, 0u);
}

TEST_F(GrabTest, GrabsUntilStoppedAndTheNextGrabGoesOnWithTheCamerasFrames) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    // An uncounted grab, with 0 as the image maximum: it runs until it is stopped.
    camera.StartGrabbing(false, 0, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForImages(20));
    EXPECT_TRUE(camera.IsGrabbing());
    camera.StopGrabbing();
    EXPECT_FALSE(camera.IsGrabbing());
    // Read after StopGrabbing has returned, so the number is final. It may well be above 20, since
    // images go on arriving between the wait and the stop.
    const std::size_t firstGrab = m_receiver.Images().size();

    camera.StartGrabbing(false, 0, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForImages(firstGrab + 3));
    camera.StopGrabbing();
    const auto images = m_receiver.Images();
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Numbers restart with each grab while the frame counter does not. With firstGrab = 22,
        // index 21 has number 22 and frame 22, and index 22 has number 1 and frame 23.
        const std::uint64_t expectedNumber = i < firstGrab ? i + 1 : i - firstGrab + 1;
        ASSERT_EQ(images[i].number, expectedNumber) << i;
        // The camera's own frame count runs on across grabs: no frame was lost at the stop.
        ASSERT_EQ(images[i].frameCounter, i + 1) << i;
    }
}

TEST_F(GrabTest, StopFromInsideTheImageHandlerEndsGrabbingAfterIt) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    m_receiver.onImage = [&](const GrabResultData& result) {
        if (result.imageNumber != 3) return;
        camera.SetEvents(&m_receiver);  // does not wait for the notification it is called from
        camera.StopGrabbing();
        EXPECT_FALSE(camera.IsGrabbing());
    };
    camera.StartGrabbing(false, 0, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForHandledImages(3));
    EXPECT_FALSE(camera.IsGrabbing());

    m_receiver.onImage = nullptr;  // no notification runs: the last one has returned
    camera.StartGrabbing(true, 2, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForImages(5));
    camera.StopGrabbing();
    EXPECT_THAT(Numbers(m_receiver.Images()), ElementsAre(1, 2, 3, 1, 2));
}

TEST_F(GrabTest, SetEventsReturnsAfterTheRunningNotification) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    // A promise can be set once only, and a second set_value would throw; the grab is therefore
    // limited to a single image.
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> handlerDone{false};
    m_receiver.onImage = [&](const GrabResultData&) {
        entered.set_value();
        released.wait();
        handlerDone = true;
    };
    camera.StartGrabbing(true, 1, 0, 0);
    // Goes on only when the handler is known to be running and blocked, so that SetEvents meets a
    // notification in progress.
    ASSERT_EQ(entered.get_future().wait_for(kTimeout), std::future_status::ready);
    // SetEvents waits for the handler and the handler waits for release, so calling it on this
    // thread would block for good. The flag is read right after SetEvents returns: a SetEvents
    // that did not wait could yield false. launch::async matters as well, since a deferred call
    // would not run during wait_for.
    auto detach = std::async(std::launch::async, [&] {
        camera.SetEvents(nullptr);
        return handlerDone.load();
    });
    // It does not matter whether the other thread has reached SetEvents by now: in either order
    // the handler is done when SetEvents returns, and the result is true.
    release.set_value();
    ASSERT_EQ(detach.wait_for(kTimeout), std::future_status::ready);
    EXPECT_TRUE(detach.get());
}

TEST_F(GrabTest, FailedFramesArriveWithTheirDescription) {
    IDevice& camera = OpenCamera("grab-failframes.json", "31000011");
    camera.StartGrabbing(true, 7, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForImages(7));
    camera.StopGrabbing();
    const auto images = m_receiver.Images();
    ASSERT_EQ(images.size(), 7u);
    for (const auto& image : images) {
        // Images 3 and 6 of the seven fail; 7 % 3 is 1, so the last one succeeds again.
        const bool fails = image.number % 3 == 0;
        EXPECT_EQ(image.succeeded, !fails) << image.number;
        EXPECT_EQ(image.errorDescription, fails ? "Frame incomplete" : "") << image.number;
    }
    // Failed frames count as delivered too: 7 includes the 2 failed ones.
    EXPECT_EQ(camera.GetStatistics().delivered, 7u);
    EXPECT_EQ(camera.GetStatistics().failed, 2u);
}

TEST_F(GrabTest, RemovalEndsGrabbingWithOneNoticeOnAThreadOfItsOwn) {
    IDevice& camera = OpenCamera("grab-removal.json", "31000021");
    // Stopping from inside the removal notice must not wait for the notice itself.
    m_receiver.onRemoved = [&] { camera.StopGrabbing(); };
    camera.StartGrabbing(false, 0, 0, 0);
    // Waits until the onRemoved hook has returned, so the StopGrabbing inside it has been through
    // before anything is checked.
    ASSERT_TRUE(m_receiver.WaitForHandledRemoval());

    EXPECT_THAT(Numbers(m_receiver.Images()), ElementsAre(1, 2, 3, 4));
    EXPECT_TRUE(camera.IsRemoved());
    EXPECT_FALSE(camera.IsGrabbing());
    EXPECT_NE(m_receiver.RemovalThread(), m_receiver.Images().front().thread);
    EXPECT_NE(m_receiver.RemovalThread(), std::this_thread::get_id());
    // Removal is reported as a RuntimeException, unlike the LogicalErrorException for a device
    // that is merely not open.
    EXPECT_THAT(TextRaisedBy<RuntimeException>([&] { camera.StartGrabbing(false, 0, 0, 0); }),
                HasSubstr("Grabbing cannot be started: the device 31000021 has been removed"));
    camera.StopGrabbing();  // joins the removal thread
    camera.Close();
    EXPECT_TRUE(OrvTest::RaisedBy<RuntimeException>([&] { camera.Open(); }));
    // Counted after the removal thread has been joined and the later calls made, so a second
    // notice from any of them would show.
    EXPECT_EQ(m_receiver.Removals(), 1);
}

TEST_F(GrabTest, DestroyingTheDeviceWhileGrabbingStopsAndClosesIt) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    camera.StartGrabbing(false, 0, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForImages(3));
    Destroy(camera);
    // Destruction ends delivery, so this count is final and the next image recorded must come from
    // the new device.
    const std::size_t delivered = m_receiver.Images().size();
    // The device is free again: a new one on the same camera opens and grabs.
    IDevice& again = Create("31000001");
    again.Open();
    again.StartGrabbing(true, 1, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForImages(delivered + 1));
    EXPECT_EQ(m_receiver.Images().back().number, 1u);
}

TEST_F(GrabTest, DestroyingTheDeviceFromInsideItsImageHandler) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    m_receiver.onImage = [&](const GrabResultData& result) {
        if (result.imageNumber != 2) return;
        // Detaches the receiver first, so that nothing more reaches it from the device while that
        // is being destroyed.
        camera.SetEvents(nullptr);
        // Calls the runtime directly because this is the grab thread, and m_devices is left to the
        // test's thread.
        m_runtime->DestroyDevice(&camera);
    };
    camera.StartGrabbing(false, 0, 0, 0);
    // The second image counts as handled only when its hook has returned, hence after
    // DestroyDevice has returned.
    ASSERT_TRUE(m_receiver.WaitForHandledImages(2));
    // The listed pointer is dangling by now; without this, TearDown would destroy the device
    // again.
    m_devices.clear();
    EXPECT_EQ(m_receiver.Images().size(), 2u);
}

// A buffer handed over leaves the pool: the stream never fills it again, a fresh one takes its
// place (grabbing goes on past the pool's size with every buffer taken), and the engine frees
// none of them.
TEST_F(GrabTest, HandedOverBuffersLeaveThePoolAndKeepTheirImages) {
    constexpr std::uint64_t kImages = 25;  // more than the pool holds
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    std::vector<void*> taken;
    m_receiver.onImage = [&](const GrabResultData& result) {
        result.bufferOwner->HandOverBuffer(nullptr);
        taken.push_back(result.buffer);
    };
    camera.StartGrabbing(true, kImages, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForHandledImages(kImages));
    camera.StopGrabbing();
    Destroy(camera);
    const std::vector<Receiver::Image> images = m_receiver.Images();
    ASSERT_EQ(taken.size(), kImages);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(std::count(taken.begin(), taken.end(), taken[i]), 1) << "buffer of image " << i + 1 << " reused";
        std::uint64_t frameCounter = 0;
        std::memcpy(&frameCounter, taken[i], sizeof frameCounter);
        EXPECT_EQ(frameCounter, images[i].frameCounter) << "image " << i + 1;
    }
    // The receiver's now, freed the way the client frees them.
    for (void* buffer : taken) std::free(buffer);
}

// A buffer the receiver offers at the hand-over takes the handed-over one's place in the pool:
// later images are written into it, the engine frees it with the rest of the pool, and the one
// handed over is never filled again.
TEST_F(GrabTest, AReplacementOfferedAtTheHandOverTakesTheBuffersPlaceInThePool) {
    constexpr std::uint64_t kImages = 25;  // more than the pool holds: every buffer comes round
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    void* taken = nullptr;
    void* replacement = nullptr;
    std::vector<void*> buffers;
    std::vector<std::uint64_t> capacities;
    m_receiver.onImage = [&](const GrabResultData& result) {
        buffers.push_back(result.buffer);
        capacities.push_back(result.bufferCapacity);
        if (result.imageNumber != 1) return;
        replacement = std::malloc(static_cast<std::size_t>(result.bufferCapacity));
        result.bufferOwner->HandOverBuffer(replacement);
        taken = result.buffer;
    };
    camera.StartGrabbing(true, kImages, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForHandledImages(kImages));
    camera.StopGrabbing();
    ASSERT_EQ(buffers.size(), kImages);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(std::count(buffers.begin(), buffers.end(), taken), 1);
    EXPECT_GE(std::count(buffers.begin(), buffers.end(), replacement), 1);
    EXPECT_EQ(std::count(capacities.begin(), capacities.end(), kImageSize), kImages);
    const std::vector<Receiver::Image> images = m_receiver.Images();
    for (std::size_t i = 1; i < images.size(); ++i) EXPECT_EQ(images[i].frameCounter, images[i - 1].frameCounter + 1);
    Destroy(camera);
    std::free(taken);  // the replacement went with the pool
}

TEST_F(GrabTest, AnExceptionFromTheReceiverDoesNotEndGrabbing) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    m_receiver.onImage = [](const GrabResultData&) { throw std::runtime_error("receiver failed"); };
    camera.StartGrabbing(true, 6, 0, 0);
    // WaitForHandledImages would time out here: the exception leaves OnImageGrabbed before the
    // handled count goes up, though after the image was recorded. StopGrabbing then lets the sixth
    // handler finish before the statistics are read.
    ASSERT_TRUE(m_receiver.WaitForImages(6));
    camera.StopGrabbing();
    EXPECT_THAT(Numbers(m_receiver.Images()), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(camera.GetStatistics().delivered, 6u);
    EXPECT_EQ(camera.GetStatistics().handlerErrors, 6u);
}

TEST_F(GrabTest, TraceHasEveryOpenCloseStartAndStop) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    camera.StartGrabbing(true, 2, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForImages(2));
    camera.StopGrabbing();
    camera.StartGrabbing(false, 0, 0, 0);
    camera.StopGrabbing();
    camera.Close();
    // The uncounted grab has "-" in place of its maximum, followed by strategy and loop. The first
    // StopGrabbing has its line although the counted grab ends by itself. The list ends with Close
    // because TearDown destroys the device later.
    EXPECT_THAT(DeviceTraceLines(),
                ElementsAre("Open\t31000001", "StartGrabbing\t31000001\t2\t0\t0", "StopGrabbing\t31000001",
                            "StartGrabbing\t31000001\t-\t0\t0", "StopGrabbing\t31000001", "Close\t31000001"));
}

TEST_F(GrabTest, RefusesToStartInTheWrongStateOrWithUnsupportedArguments) {
    Initialize("grab-cameras.json");
    IDevice& camera = Create("31000001");
    EXPECT_THAT(TextRaisedBy<LogicalErrorException>([&] { camera.StartGrabbing(false, 0, 0, 0); }),
                HasSubstr("Grabbing cannot be started: the device 31000001 is not open"));
    camera.Open();
    struct Case {
        bool counted;
        std::uint64_t maxImages;
        int strategy;
        int loop;
        const char* failure;
    };
    // Each row has one bad argument and the rest valid, so the text tells which check refused it.
    // A maximum of 0 is refused in the counted row only; the uncounted starts in this file all
    // pass it.
    const Case cases[] = {
        {false, 0, 1, 0, "Grab strategy 1 is not supported"},
        {false, 0, 3, 0, "Grab strategy 3 is not supported"},
        {false, 0, 0, 1, "Grab loop 1 is not supported"},
        {true, 0, 0, 0, "The maximum number of images to grab must be at least 1"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(TextRaisedBy<InvalidArgumentException>(
                        [&] { camera.StartGrabbing(c.counted, c.maxImages, c.strategy, c.loop); }),
                    HasSubstr(c.failure));
        EXPECT_FALSE(camera.IsGrabbing());
    }
    camera.StartGrabbing(false, 0, 0, 0);
    // The arguments are valid this time, so the refusal comes from the running grab, which must go
    // on undisturbed.
    EXPECT_THAT(TextRaisedBy<LogicalErrorException>([&] { camera.StartGrabbing(true, 3, 0, 0); }),
                HasSubstr("The camera is already grabbing"));
    EXPECT_TRUE(camera.IsGrabbing());
    camera.StopGrabbing();
}

TEST_F(GrabTest, TransportFaultsOfOpenAndStartGrabbingReachTheCaller) {
    Initialize("grab-faults.json");
    IDevice& camera = Create("31000031");
    EXPECT_THAT(TextRaisedBy<RuntimeException>([&] { camera.Open(); }), HasSubstr("Device is busy"));
    EXPECT_FALSE(camera.IsOpen());
    camera.Open();  // the fault fired its one time
    EXPECT_TRUE(camera.IsOpen());
    EXPECT_THAT(TextRaisedBy<RuntimeException>([&] { camera.StartGrabbing(false, 0, 0, 0); }),
                HasSubstr("Stream channel busy"));
    EXPECT_FALSE(camera.IsGrabbing());
    // Calls that fail are traced as well: the first Open and the StartGrabbing both raised.
    EXPECT_THAT(DeviceTraceLines(),
                ElementsAre("Open\t31000031", "Open\t31000031", "StartGrabbing\t31000031\t-\t0\t0"));
}

// As a camera locks them while it acquires: the features that set the image layout read as
// not writable, a write is refused and changes nothing, and the images keep the layout the
// features read. The others stay writable; the lock ends with grabbing.
TEST_F(GrabTest, TheImageLayoutIsLockedWhileGrabbing) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    struct Case {
        const char* feature;
        std::int64_t value;  // one the feature takes once grabbing ends
    };
    const Case cases[] = {
        {"Width", 32},
        {"Height", 32},
        {"OffsetX", 16},
        {"OffsetY", 16},
        {"BinningHorizontal", 2},
        {"BinningVertical", 2},
        {"PixelFormat", Basler_GigECamera::PixelFormat_Mono16},
    };
    camera.StartGrabbing(false, 0, 0, 0);
    for (const Case& c : cases) {
        OrvSdk::INode& node = NodeOf(camera, c.feature);
        const std::int64_t before = node.GetInteger();
        EXPECT_EQ(node.GetAccessMode(), GenApi::RO) << c.feature;
        EXPECT_EQ(TextRaisedBy<AccessException>([&] { node.SetInteger(c.value, true); }),
                  std::string("Node is not writable : ") + c.feature);
        EXPECT_EQ(node.GetInteger(), before) << c.feature;
    }
    NodeOf(camera, "ExposureTimeAbs").SetFloat(40.0, true);
    const std::size_t seen = m_receiver.Images().size();
    ASSERT_TRUE(m_receiver.WaitForImages(seen + 2));
    camera.StopGrabbing();
    for (const auto& image : m_receiver.Images()) EXPECT_EQ(image.size, kImageSize);
    for (const Case& c : cases) {
        OrvSdk::INode& node = NodeOf(camera, c.feature);
        EXPECT_EQ(node.GetAccessMode(), GenApi::RW) << c.feature;
        node.SetInteger(c.value, true);
        EXPECT_EQ(node.GetInteger(), c.value) << c.feature;
    }
}

TEST_F(GrabTest, TheLastImageOfACountedGrabFindsTheLayoutUnlocked) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    std::vector<GenApi::EAccessMode> access;  // the grab thread's alone until the handlers are done
    m_receiver.onImage = [&](const GrabResultData&) { access.push_back(NodeOf(camera, "Width").GetAccessMode()); };
    camera.StartGrabbing(true, 2, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForHandledImages(2));
    EXPECT_THAT(access, ElementsAre(GenApi::RO, GenApi::RW));
    NodeOf(camera, "Width").SetInteger(32, true);
}

// One device object controls a camera at a time, as a camera grants one controller.
TEST_F(GrabTest, ASecondDeviceOfAnOpenCameraIsRefusedAsBusy) {
    IDevice& first = OpenCamera("grab-cameras.json", "31000001");
    IDevice& second = Create("31000001");
    EXPECT_EQ(TextRaisedBy<RuntimeException>([&] { second.Open(); }),
              "The device 31000001 cannot be opened: another camera object controls it");
    EXPECT_FALSE(second.IsOpen());
    first.Open();  // its controller's own open again changes nothing
    first.Close();
    second.Open();
    EXPECT_TRUE(second.IsOpen());
    IDevice& third = Create("31000001");
    Destroy(second);  // gives control up as closing does
    third.Open();
    EXPECT_TRUE(third.IsOpen());
}

TEST_F(GrabTest, ImagesHaveTheSizeOfTheirPixelFormat) {
    Initialize("grab-cameras.json");
    struct Case {
        const char* serial;
        const char* pixelFormat;
        std::uint64_t size;
    };
    const Case cases[] = {
        {"31000001", "Mono8", kImageSize},
        {"31000002", "Mono16", 2 * kImageSize},
        {"31000003", "YUV422Packed", 2 * kImageSize},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        IDevice& camera = Create(cases[i].serial);
        camera.Open();
        camera.StartGrabbing(true, 1, 0, 0);
        // The receiver is shared, so camera i brings the total to i + 1: the third camera waits
        // for 3.
        ASSERT_TRUE(m_receiver.WaitForImages(i + 1));
        // The camera is finished before the record is read, so back() is its one image.
        Destroy(camera);
        const Receiver::Image image = m_receiver.Images().back();
        EXPECT_EQ(image.pixelFormat, cases[i].pixelFormat);
        EXPECT_EQ(image.size, cases[i].size) << cases[i].pixelFormat;
        EXPECT_EQ(image.frameCounter, 1u) << cases[i].pixelFormat;
    }
}

TEST_F(GrabTest, OpenGrabCloseCyclesLeaveNoThreadOrBufferBehind) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    for (std::size_t cycle = 1; cycle <= 20; ++cycle) {
        camera.StartGrabbing(true, 2, 0, 0);
        ASSERT_TRUE(m_receiver.WaitForImages(2 * cycle));
        camera.StopGrabbing();
        camera.Close();
        camera.Open();
    }
    // 20 cycles of 2 images make 40. The camera's count runs on through Close and Open, and a
    // counted grab uses up no frames beyond its own.
    EXPECT_EQ(m_receiver.Images().back().frameCounter, 40u);
}

// The grab thread waits between grabs: a restart wakes it (the system's thread ids, unlike
// std::thread ids, are not given again at once), and Close ends it, also a Close from inside
// the image handler, after which the next Open and Start make a new one.
TEST_F(GrabTest, RestartsWakeTheGrabThreadAndCloseEndsIt) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000001");
    std::vector<SystemThreadId> grabThreads;
    m_receiver.onImage = [&](const GrabResultData&) { grabThreads.push_back(CurrentThreadId()); };
    const std::size_t idle = ThreadCount();
    constexpr std::size_t kRestarts = 5;
    for (std::size_t start = 1; start <= kRestarts; ++start) {
        camera.StartGrabbing(true, 2, 0, 0);
        ASSERT_TRUE(m_receiver.WaitForHandledImages(2 * start));
        EXPECT_EQ(ThreadCount(), idle + 1) << "start " << start;
    }
    EXPECT_EQ(std::count(grabThreads.begin(), grabThreads.end(), grabThreads.front()), 2 * kRestarts);
    camera.Close();
    EXPECT_EQ(ThreadCount(), idle);

    camera.Open();
    m_receiver.onImage = [&](const GrabResultData&) {
        grabThreads.push_back(CurrentThreadId());
        camera.Close();
    };
    camera.StartGrabbing(false, 0, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForHandledImages(2 * kRestarts + 1));
    EXPECT_FALSE(camera.IsOpen());
    m_receiver.onImage = [&](const GrabResultData&) { grabThreads.push_back(CurrentThreadId()); };
    camera.Open();
    camera.StartGrabbing(true, 1, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForHandledImages(2 * kRestarts + 2));
    EXPECT_EQ(ThreadCount(), idle + 1);
    camera.Close();
    EXPECT_EQ(ThreadCount(), idle);
    ASSERT_EQ(grabThreads.size(), 2 * kRestarts + 2);
    EXPECT_NE(grabThreads[2 * kRestarts], grabThreads.front());
    EXPECT_NE(grabThreads.back(), grabThreads[2 * kRestarts]);
}

// The pool outlives Close and Open and follows a larger image (here past 2 MiB, where the
// buffers are made on huge pages; a frame written past a buffer fails under the address
// sanitizer); buffers kept before and after that stay the receiver's, intact and freed as the
// client frees them, while the pool goes on.
TEST_F(GrabTest, PoolFollowsALargerImageAcrossCloseAndOpenAndKeptBuffersOutliveIt) {
    IDevice& camera = OpenCamera("grab-cameras.json", "31000002");  // Mono16
    struct Kept {
        void* buffer;
        std::uint64_t frameCounter;
    };
    std::vector<Kept> kept;
    m_receiver.onImage = [&](const GrabResultData& result) {
        if (result.imageNumber != 1) return;
        result.bufferOwner->HandOverBuffer(nullptr);
        kept.push_back({result.buffer, m_receiver.Images().back().frameCounter});
    };
    camera.StartGrabbing(true, 3, 0, 0);
    ASSERT_TRUE(m_receiver.WaitForHandledImages(3));
    camera.Close();
    NodeOf(camera, "Width").SetInteger(1280, true);
    NodeOf(camera, "Height").SetInteger(1024, true);
    camera.Open();
    for (std::size_t start = 1; start <= 2; ++start) {
        camera.StartGrabbing(true, 3, 0, 0);
        ASSERT_TRUE(m_receiver.WaitForHandledImages(3 + 3 * start));
    }
    camera.Close();
    const std::vector<Receiver::Image> images = m_receiver.Images();
    ASSERT_EQ(images.size(), 9u);
    for (std::size_t i = 3; i < images.size(); ++i) {
        EXPECT_EQ(images[i].size, std::uint64_t{1280} * 1024 * 2) << i;
        EXPECT_EQ(images[i].frameCounter, i + 1) << i;
    }
    ASSERT_EQ(kept.size(), 3u);
    for (const Kept& image : kept) {
        std::uint64_t frameCounter = 0;
        std::memcpy(&frameCounter, image.buffer, sizeof frameCounter);
        EXPECT_EQ(frameCounter, image.frameCounter);
        std::free(image.buffer);
    }
}

}  // namespace
