/*
 * Drives an instant camera through registration, opening, grabbing, removal and destruction, and
 * checks what its handlers are told and in which order. Recording handlers write each notification
 * as a line into a shared, locked log, since notifications may arrive on SDK threads while the
 * test thread reads. Tests wait on a recorder or poll a condition before they compare the log, the
 * grab statistics or the session's trace lines with the expected sequence. Lifetimes matter
 * throughout: session and log outlive the handlers, and a handler must outlive its registration
 * unless the camera owns it.
 */
#include <pylon/InstantCamera.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <pylon/PylonIncludes.h>

#include "support/fixtures.h"
#include "support/sdksession.h"
#include "support/waiting.h"

namespace Pylon {
namespace {

using OrvTest::CreateDevice;
using OrvTest::FixturePath;
using OrvTest::Recorder;
using OrvTest::SdkSession;
using OrvTest::WaitUntil;

// The notifications of several handlers, in the order they arrived.
class Log {
public:
    bool Contains(const std::string& entry) const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end();
    }
    void Add(std::string entry) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }
    // Hands out a copy made under the lock, so a caller can walk through it while handlers go on
    // adding entries.
    std::vector<std::string> Entries() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    // Mutable, so that the const readers can lock it too.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// Logs its whole life under a name, from registration to destruction, and counts images so that a
// test can wait for them. It keeps a reference to the log, which must therefore outlive it.
class RecordingImageHandler : public CImageEventHandler {
public:
    RecordingImageHandler(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    // Makes the deletion of a handler under Cleanup_Delete visible as a log entry.
    ~RecordingImageHandler() override { m_log.Add(m_name + " destroyed"); }
    void OnImageGrabbed(CInstantCamera& /*camera*/, const CGrabResultPtr& result) override {
        m_log.Add(m_name + " image " + std::to_string(result->GetImageNumber()));
        // Counted after the entry is logged, so a test that has waited for n images finds at least
        // n image lines in the log.
        images.Add();
    }
    void OnImageEventHandlerRegistered(CInstantCamera& /*camera*/) override { m_log.Add(m_name + " registered"); }
    void OnImageEventHandlerDeregistered(CInstantCamera& /*camera*/) override { m_log.Add(m_name + " deregistered"); }

    Recorder<int> images;

protected:
    // Protected, because a derived handler logs under the same name.
    const std::string m_name;
    Log& m_log;
};

// Logs each notification of a camera's states as one line, so a test can compare a whole life
// cycle with a list.
class RecordingConfiguration : public CConfigurationEventHandler {
public:
    RecordingConfiguration(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    ~RecordingConfiguration() override { m_log.Add(m_name + " destroyed"); }
    void OnAttach(CInstantCamera&) override { m_log.Add(m_name + " attach"); }
    void OnAttached(CInstantCamera&) override { m_log.Add(m_name + " attached"); }
    void OnOpen(CInstantCamera&) override { m_log.Add(m_name + " open"); }
    void OnOpened(CInstantCamera&) override { m_log.Add(m_name + " opened"); }
    void OnClose(CInstantCamera&) override { m_log.Add(m_name + " close"); }
    void OnClosed(CInstantCamera&) override { m_log.Add(m_name + " closed"); }
    void OnGrabStart(CInstantCamera&) override { m_log.Add(m_name + " grab start"); }
    void OnGrabStarted(CInstantCamera&) override { m_log.Add(m_name + " grab started"); }
    void OnGrabStop(CInstantCamera&) override { m_log.Add(m_name + " grab stop"); }
    void OnGrabStopped(CInstantCamera&) override { m_log.Add(m_name + " grab stopped"); }
    void OnCameraDeviceRemoved(CInstantCamera& camera) override {
        // Asks the camera at the moment of the notice. A camera that did not yet report its
        // removal would produce the other text, which a search for entries starting with "removed"
        // after the name does not match.
        m_log.Add(m_name + (camera.IsCameraDeviceRemoved() ? " removed" : " removal notice on a present device"));
        removals.Add();
    }
    void OnConfigurationRegistered(CInstantCamera&) override { m_log.Add(m_name + " registered"); }
    void OnConfigurationDeregistered(CInstantCamera&) override { m_log.Add(m_name + " deregistered"); }

    Recorder<int> removals;

private:
    const std::string m_name;
    Log& m_log;
};

// Compares only the beginning of each entry. An entry shorter than the prefix does not match and
// raises nothing.
std::vector<std::string> EntriesStartingWith(const Log& log, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& entry : log.Entries())
        if (entry.compare(0, prefix.size(), prefix) == 0) found.push_back(entry);
    return found;
}

// Each test declares its camera after its handlers: a camera tells its handlers when it
// deregisters them, so they must outlive it.
class InstantCameraTest : public ::testing::Test {
protected:
    // Declared first in the fixture and so destroyed last. The test bodies' cameras are gone
    // before both the log and the session.
    SdkSession m_session{FixturePath("client-grab.json")};
    Log m_log;
};

// Plain copies of what a result said, so that they can be examined on the test thread after the
// notification has ended.
struct SeenImage {
    std::uint64_t number = 0;
    bool succeeded = false;
    std::uint64_t size = 0;
    std::string sizeError;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string pixelFormat;
    bool hasBuffer = false;
    std::string errorDescription;
};

// Reads every part of each result while the notification runs.
class ResultReader : public RecordingImageHandler {
public:
    using RecordingImageHandler::RecordingImageHandler;
    void OnImageGrabbed(CInstantCamera& camera, const CGrabResultPtr& result) override {
        SeenImage image;
        image.number = result->GetImageNumber();
        image.succeeded = result->GrabSucceeded();
        // The description may let this one call fail. Catching the error here keeps its text and
        // lets the remaining parts of the same image still be read; otherwise it would leave the
        // handler and be counted as a handler error.
        try {
            image.size = result->GetImageSize();
        } catch (const GenICam::GenericException& error) {
            image.sizeError = error.what();
        }
        image.width = result->GetWidth();
        image.height = result->GetHeight();
        image.pixelFormat = result->GetPixelFormatName().str();
        image.hasBuffer = result->GetBuffer() != nullptr;
        image.errorDescription = result->GetErrorDescription().str();
        {
            // Held just for the push, so the lock is not kept while the base class writes to the
            // log.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(image);
        }
        // Comes last because it counts the image: whoever waits on that count finds the image
        // already stored.
        RecordingImageHandler::OnImageGrabbed(camera, result);
    }
    std::vector<SeenImage> Seen() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<SeenImage> m_seen;
};

TEST_F(InstantCameraTest, ImagesReachTheHandlersInRegistrationOrderAndACountedGrabStopsByItself) {
    ResultReader first("first", m_log);
    RecordingImageHandler second("second", m_log);
    CBaslerGigEInstantCamera camera(CreateDevice("41000021"));
    camera.RegisterImageEventHandler(&first, RegistrationMode_Append, Cleanup_None);
    camera.RegisterImageEventHandler(&second, RegistrationMode_Append, Cleanup_None);
    camera.Open();
    camera.StartGrabbing(6);
    // Waiting on the second handler covers the first as well, because each image reaches the first
    // one before it.
    ASSERT_TRUE(second.images.WaitFor(6));
    // The grab may still be ending when the last notification has been counted, so the state is
    // polled instead of being read once.
    ASSERT_TRUE(WaitUntil([&] { return !camera.IsGrabbing(); }));
    // Checked again after the grab has ended, to show that no seventh image came.
    EXPECT_EQ(second.images.Count(), 6u);

    std::vector<std::string> expected;
    for (int n = 1; n <= 6; ++n) {
        expected.push_back("first image " + std::to_string(n));
        expected.push_back("second image " + std::to_string(n));
    }
    std::vector<std::string> images;
    // Leaves out the registration lines, which stand in the same log.
    for (const std::string& entry : m_log.Entries())
        if (entry.find(" image ") != std::string::npos) images.push_back(entry);
    EXPECT_EQ(images, expected);

    const std::vector<SeenImage> seen = first.Seen();
    ASSERT_EQ(seen.size(), 6u);
    for (const SeenImage& image : seen) {
        SCOPED_TRACE(image.number);
        // The emulated camera fails every third image, so of six images numbers 3 and 6 fail,
        // which is the count of 2 expected in the statistics below.
        const bool fails = image.number % 3 == 0;
        EXPECT_EQ(image.succeeded, !fails);
        EXPECT_EQ(image.errorDescription, fails ? "Frame incomplete" : "");
        EXPECT_EQ(image.width, 64u);
        EXPECT_EQ(image.height, 48u);
        EXPECT_EQ(image.pixelFormat, "Mono8");
        // A failed image may come with or without a buffer, so the check covers only the
        // successful ones.
        if (!fails) {
            EXPECT_TRUE(image.hasBuffer);
        }
    }
    // Only the first image refuses its size, although its grab succeeded. The second reports 64 *
    // 48 = 3072, one byte for each Mono8 pixel.
    EXPECT_EQ(seen[0].sizeError, "Lost frame");
    EXPECT_EQ(seen[1].size, 64u * 48u);

    const GrabStatistics statistics = camera.GetGrabStatistics();
    EXPECT_EQ(statistics.delivered, 6u);
    EXPECT_EQ(statistics.failed, 2u);
    EXPECT_EQ(statistics.handlerErrors, 0u);
    // A count of zero is refused as an argument and does not mean a grab without limit; that is
    // the call without a count.
    EXPECT_THROW(camera.StartGrabbing(0), GenICam::InvalidArgumentException);
}

TEST_F(InstantCameraTest, ReplaceAllDeregistersTheOthersAndDestroysThoseUnderCleanupDelete) {
    // A raw pointer, because the camera takes over its deletion through Cleanup_Delete.
    auto* owned = new RecordingImageHandler("owned", m_log);
    RecordingImageHandler kept("kept", m_log);
    RecordingImageHandler only("only", m_log);
    CBaslerGigEInstantCamera camera(CreateDevice("41000021"));
    camera.RegisterImageEventHandler(owned, RegistrationMode_Append, Cleanup_Delete);
    camera.RegisterImageEventHandler(&kept, RegistrationMode_Append, Cleanup_None);
    camera.RegisterImageEventHandler(&only, RegistrationMode_ReplaceAll, Cleanup_None);
    // Both old handlers are told of their deregistration before the owned one is destroyed, and
    // only then is the new one registered. The kept one has no destroyed line, as it still belongs
    // to the test.
    const std::vector<std::string> expected = {"owned registered",  "kept registered", "owned deregistered",
                                               "kept deregistered", "owned destroyed", "only registered"};
    EXPECT_EQ(m_log.Entries(), expected);

    camera.Open();
    camera.StartGrabbing(2);
    ASSERT_TRUE(only.images.WaitFor(2));
    camera.StopGrabbing();
    // The replaced handler saw neither of the two images that reached its successor.
    EXPECT_EQ(kept.images.Count(), 0u);
}

TEST_F(InstantCameraTest, RegistrationCallsAreTracedAndDeregisteringAnAbsentHandlerAnswersFalse) {
    RecordingImageHandler image("image", m_log);
    auto* configuration = new RecordingConfiguration("configuration", m_log);
    CBaslerGigEInstantCamera camera(CreateDevice("41000021"));
    camera.RegisterImageEventHandler(&image, RegistrationMode_Append, Cleanup_None);
    // ReplaceAll clears only handlers of the same kind: the image handler registered above is
    // still there to be deregistered in the next step.
    camera.RegisterConfiguration(configuration, RegistrationMode_ReplaceAll, Cleanup_Delete);
    EXPECT_TRUE(camera.DeregisterImageEventHandler(&image));
    EXPECT_FALSE(camera.DeregisterImageEventHandler(&image));
    EXPECT_TRUE(camera.DeregisterConfiguration(configuration));
    // Deregistering also deletes a handler under Cleanup_Delete, so the pointer must not be used
    // from here on.
    EXPECT_EQ(m_log.Entries().back(), "configuration destroyed");

    // The two numbers after the serial are mode and cleanup: Append is traced as 1 and ReplaceAll
    // as 0, Cleanup_None as 0 and Cleanup_Delete as 1. The image handler's deregistration appears
    // twice, because the call that answered false is traced too.
    const std::vector<std::string> expected = {
        "RegisterImageEventHandler\t41000021\t1\t0", "RegisterConfiguration\t41000021\t0\t1",
        "DeregisterImageEventHandler\t41000021",     "DeregisterImageEventHandler\t41000021",
        "DeregisterConfiguration\t41000021",
    };
    std::vector<std::string> traced;
    // Without its first letter the word matches both Register and Deregister.
    for (const std::string& line : m_session.TraceLines())
        if (line.find("egister") != std::string::npos) traced.push_back(line);
    EXPECT_EQ(traced, expected);
}

TEST_F(InstantCameraTest, RefusesANullHandlerAndASecondRegistrationWhenTheCameraWouldDeleteIt) {
    CBaslerGigEInstantCamera camera(CreateDevice("41000021"));
    EXPECT_THROW(camera.RegisterImageEventHandler(nullptr, RegistrationMode_Append, Cleanup_None),
                 GenICam::InvalidArgumentException);
    auto* owned = new RecordingImageHandler("owned", m_log);
    camera.RegisterImageEventHandler(owned, RegistrationMode_Append, Cleanup_Delete);
    // Two registrations of a handler the camera has to delete could leave one of them pointing to
    // a destroyed object. The second is refused even though it asks for no cleanup itself.
    EXPECT_THROW(camera.RegisterImageEventHandler(owned, RegistrationMode_Append, Cleanup_None),
                 GenICam::LogicalErrorException);
    // Registered again by ReplaceAll, it stays alive under its new cleanup.
    camera.RegisterImageEventHandler(owned, RegistrationMode_ReplaceAll, Cleanup_Delete);
    // ReplaceAll drops the old registration of the very handler it is about to register, so its
    // deletion has to be left out.
    EXPECT_FALSE(m_log.Contains("owned destroyed"));
}

class ThrowingImageHandler : public CImageEventHandler {
public:
    // A standard exception rather than one of GenICam's, with a tab in its text for the trace
    // check below.
    void OnImageGrabbed(CInstantCamera&, const CGrabResultPtr&) override { throw std::runtime_error("bad\tframe"); }
};

class ThrowingConfiguration : public CConfigurationEventHandler {
public:
    // Raised before the camera is open, to show that a handler cannot prevent the opening by
    // throwing.
    void OnOpen(CInstantCamera&) override { throw GenICam::RuntimeException("not now", __FILE__, __LINE__); }
};

TEST_F(InstantCameraTest, AnExceptionLeavingAHandlerIsCountedAndTracedAndTheCameraGoesOn) {
    ThrowingImageHandler thrower;
    RecordingImageHandler counter("counter", m_log);
    ThrowingConfiguration vetoer;
    CBaslerGigEInstantCamera camera(CreateDevice("41000021"));
    camera.RegisterImageEventHandler(&thrower, RegistrationMode_Append, Cleanup_None);
    camera.RegisterImageEventHandler(&counter, RegistrationMode_Append, Cleanup_None);
    camera.RegisterConfiguration(&vetoer, RegistrationMode_Append, Cleanup_None);
    camera.Open();
    EXPECT_TRUE(camera.IsOpen());
    camera.StartGrabbing(4);
    // This handler stands behind the throwing one, so its count shows that each image still
    // reaches the handlers that follow.
    ASSERT_TRUE(counter.images.WaitFor(4));
    ASSERT_TRUE(WaitUntil([&] { return !camera.IsGrabbing(); }));

    // One error comes from OnOpen and four from the images, which makes five, traced in that
    // order.
    EXPECT_EQ(camera.GetGrabStatistics().handlerErrors, 5u);
    const std::vector<std::string> traced = m_session.TraceLinesOf({"HandlerException"});
    ASSERT_EQ(traced.size(), 5u);
    EXPECT_EQ(traced[0], "HandlerException\t41000021\tnot now");
    // The tab in the message is written as a space, because tabs separate the fields of a trace
    // line.
    EXPECT_EQ(traced[1], "HandlerException\t41000021\tbad frame");
}

// Deregisters itself and stops the grab from inside its second notification.
class SelfRemovingHandler : public RecordingImageHandler {
public:
    using RecordingImageHandler::RecordingImageHandler;
    void OnImageGrabbed(CInstantCamera& camera, const CGrabResultPtr& result) override {
        RecordingImageHandler::OnImageGrabbed(camera, result);
        // Acts on the second image only. The base class has already logged it by then.
        if (result->GetImageNumber() != 2) return;
        // Called from within a notification of the very grab it stops, so it must return without
        // waiting for that notification to end.
        camera.StopGrabbing();
        // The camera owns this handler, and its deletion is put off until the notification
        // returns. That is why the next line may still use the members.
        camera.DeregisterImageEventHandler(this);
        m_log.Add(m_name + " still running");
    }
};

TEST_F(InstantCameraTest, AHandlerMayStopGrabbingAndDeregisterItselfFromInsideItsNotification) {
    CBaslerGigEInstantCamera camera(CreateDevice("41000021"));
    auto* handler = new SelfRemovingHandler("self", m_log);
    camera.RegisterImageEventHandler(handler, RegistrationMode_Append, Cleanup_Delete);
    camera.Open();
    camera.StartGrabbing();
    // The deletion happens on the notifying thread some time after OnImageGrabbed returned, so the
    // test has to wait for the entry.
    ASSERT_TRUE(WaitUntil([&] { return m_log.Contains("self destroyed"); }));
    EXPECT_TRUE(WaitUntil([&] { return !camera.IsGrabbing(); }));
    const std::vector<std::string> entries = m_log.Entries();
    // The last three entries give the order that matters: deregistered, still running, and only
    // then destroyed.
    const std::vector<std::string> tail(entries.end() - 3, entries.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"self deregistered", "self still running", "self destroyed"}));
}

// Once DeregisterImageEventHandler returned, no notification runs the handler any more: its
// owner may delete it at once.
TEST_F(InstantCameraTest, HandlersMayComeAndGoWhileImagesArrive) {
    RecordingImageHandler steady("steady", m_log);
    CBaslerGigEInstantCamera camera(CreateDevice("41000021"));
    camera.RegisterImageEventHandler(&steady, RegistrationMode_Append, Cleanup_None);
    camera.Open();
    camera.StartGrabbing();
    // Ensures that images are already arriving when the handlers start to come and go.
    ASSERT_TRUE(steady.images.WaitFor(1));
    for (int round = 0; round < 200; ++round) {
        // Deleted at the end of each round, right after its deregistration returned. If a
        // notification could still be running the visitor at that point, it would use a destroyed
        // object.
        auto visitor = std::make_unique<RecordingImageHandler>("visitor", m_log);
        camera.RegisterImageEventHandler(visitor.get(), RegistrationMode_Append, Cleanup_None);
        camera.DeregisterImageEventHandler(visitor.get());
    }
    camera.StopGrabbing();
    EXPECT_EQ(EntriesStartingWith(m_log, "visitor destroyed").size(), 200u);
}

TEST_F(InstantCameraTest, ConfigurationHandlersFollowTheCameraThroughItsStates) {
    RecordingConfiguration states("states", m_log);
    // Created without a device, so the handler can be registered first and see the attachment as
    // well.
    CBaslerGigEInstantCamera camera;
    camera.RegisterConfiguration(&states, RegistrationMode_Append, Cleanup_None);
    camera.Attach(CreateDevice("41000021"));
    camera.Open();
    camera.StartGrabbing();
    camera.StopGrabbing();
    camera.Close();
    // Each step is told in pairs, one notification before it and one after. Close adds no second
    // grab stop, as the grab has already been stopped.
    const std::vector<std::string> expected = {
        "states registered",   "states attach",     "states attached",     "states open",
        "states opened",       "states grab start", "states grab started", "states grab stop",
        "states grab stopped", "states close",      "states closed",
    };
    EXPECT_EQ(m_log.Entries(), expected);
}

TEST_F(InstantCameraTest, DestroyingAGrabbingCameraStopsTheGrabBeforeItsHandlersGo) {
    // Held by pointer, so that the test can destroy it in the middle of a grab.
    auto camera = std::make_unique<CBaslerGigEInstantCamera>(CreateDevice("41000021"));
    auto* owned = new RecordingImageHandler("owned", m_log);
    camera->RegisterImageEventHandler(owned, RegistrationMode_Append, Cleanup_Delete);
    camera->Open();
    camera->StartGrabbing();
    // Three images prove that the grab is running before the camera is destroyed.
    ASSERT_TRUE(owned->images.WaitFor(3));
    camera.reset();
    const std::vector<std::string> entries = m_log.Entries();
    ASSERT_GE(entries.size(), 2u);
    // With these two entries at the very end, no image was logged once the handler had been
    // deregistered. The owned pointer is dangling by now, so only the log is examined.
    EXPECT_EQ(entries[entries.size() - 2], "owned deregistered");
    EXPECT_EQ(entries.back(), "owned destroyed");
    EXPECT_EQ(m_session.TraceLinesOf({"DestroyDevice"}).back(), "DestroyDevice\t41000021");
}

TEST(InstantCameraRemoval, TheRemovalNoticeReachesEveryConfigurationHandlerOnce) {
    SdkSession session(FixturePath("client-grab.json"));
    Log log;
    RecordingConfiguration first("first", log);
    RecordingConfiguration second("second", log);
    CBaslerGigEInstantCamera camera(CreateDevice("41000022"));
    camera.RegisterConfiguration(&first, RegistrationMode_Append, Cleanup_None);
    camera.RegisterConfiguration(&second, RegistrationMode_Append, Cleanup_None);
    camera.Open();
    camera.StartGrabbing();
    // No step here removes the device: the notice for this serial arrives while it grabs. The
    // second handler is told after the first, so waiting for it covers both.
    ASSERT_TRUE(second.removals.WaitFor(1));
    // Closing comes before the counts, so that a notice repeated by Close would show up as a
    // second entry.
    camera.Close();
    EXPECT_EQ(EntriesStartingWith(log, "first removed").size(), 1u);
    EXPECT_EQ(EntriesStartingWith(log, "second removed").size(), 1u);
    // The camera still reports the removal after it has been closed.
    EXPECT_TRUE(camera.IsCameraDeviceRemoved());
}

// Destroys the camera from inside the notification it is told, once the test has armed it
// (the test's thread is done with the camera then), and goes on running there.
class CameraDestroyer : public CImageEventHandler, public CConfigurationEventHandler {
public:
    // Takes the test's own pointer by reference, which may still be empty here. The camera is
    // created later and found through it when a notification arrives.
    CameraDestroyer(std::string when, std::unique_ptr<CBaslerGigEInstantCamera>& camera, Log& log)
        : m_when(std::move(when)), m_camera(camera), m_log(log) {}
    void OnImageGrabbed(CInstantCamera& /*camera*/, const CGrabResultPtr& /*result*/) override { Destroy("image"); }
    void OnOpened(CInstantCamera& /*camera*/) override { Destroy("opened"); }
    void OnGrabStop(CInstantCamera& /*camera*/) override { Destroy("grab stop"); }
    void OnCameraDeviceRemoved(CInstantCamera& /*camera*/) override { Destroy("removed"); }

    // Raised by the test when the notification may destroy the camera; the other recorder reports
    // back that this has happened.
    Recorder<int> armed;
    Recorder<int> destroyed;

private:
    void Destroy(const std::string& notification) {
        // The order of the conditions matters. Notifications other than the chosen one leave at
        // once, and only the chosen one waits to be armed. The empty pointer stops a call that
        // arrives after the destruction, or during it, since reset clears the pointer before it
        // deletes.
        if (notification != m_when || !m_camera || !armed.WaitFor(1)) return;
        m_camera.reset();
        // Uses only members of this handler, which the test keeps alive longer than the camera.
        m_log.Add("destroyed in " + m_when + ", still running");
        destroyed.Add();
    }

    const std::string m_when;
    std::unique_ptr<CBaslerGigEInstantCamera>& m_camera;
    Log& m_log;
};

// Through the grab and removal threads and inside the camera's own operations: the handlers
// after the destroying one (a second registration of it included) are skipped, the operation
// that notified touches the camera no more, and the device goes.
TEST(InstantCameraDestruction, AHandlerMayDestroyTheCameraFromInsideAnyNotification) {
    struct Case {
        const char* when;
        const char* serial;
        // Decides when the test arms the destroyer: before drive if the notification runs inside
        // it, after drive if it runs on another thread.
        bool onAnSdkThread;  // else inside the operation that drive calls
        // The call in which the camera is destroyed must be the last one in drive, because the
        // reference is dangling afterwards.
        void (*drive)(CBaslerGigEInstantCamera& camera);
    } const cases[] = {
        {"opened", "41000021", false, [](CBaslerGigEInstantCamera& camera) { camera.Open(); }},
        {"grab stop", "41000021", false,
         [](CBaslerGigEInstantCamera& camera) {
             camera.Open();
             camera.StartGrabbing();
             // Closing during a grab stops it first, so the notification is reached from inside
             // Close, which has to return without touching the camera again.
             camera.Close();
         }},
        {"image", "41000021", true,
         [](CBaslerGigEInstantCamera& camera) {
             camera.Open();
             camera.StartGrabbing();
         }},
        {"removed", "41000022", true,
         [](CBaslerGigEInstantCamera& camera) {
             camera.Open();
             camera.StartGrabbing();
         }},
    };
    for (const Case& c : cases) {
        SdkSession session(FixturePath("client-grab.json"));
        Log log;
        // Declared ahead of the destroyer, which keeps a reference to it, but filled only after
        // all handlers exist.
        std::unique_ptr<CBaslerGigEInstantCamera> camera;
        CameraDestroyer destroyer(c.when, camera, log);
        RecordingImageHandler imagesAfter("after", log);
        RecordingConfiguration after("after", log);
        camera = std::make_unique<CBaslerGigEInstantCamera>(CreateDevice(c.serial));
        // Registers the destroyer twice in each role, so its second registration comes right after
        // the one that destroys the camera and has to be skipped.
        for (int registration = 0; registration < 2; ++registration) {
            camera->RegisterImageEventHandler(&destroyer, RegistrationMode_Append, Cleanup_None);
            camera->RegisterConfiguration(&destroyer, RegistrationMode_Append, Cleanup_None);
        }
        camera->RegisterImageEventHandler(&imagesAfter, RegistrationMode_Append, Cleanup_None);
        camera->RegisterConfiguration(&after, RegistrationMode_Append, Cleanup_None);
        // In these cases the notification runs on this thread within drive. Arming later would
        // leave it waiting until its timeout, and the camera would not be destroyed.
        if (!c.onAnSdkThread) destroyer.armed.Add();
        c.drive(*camera);
        // Arming only now ensures that drive has finished with the camera before another thread
        // destroys it.
        if (c.onAnSdkThread) destroyer.armed.Add();
        ASSERT_TRUE(destroyer.destroyed.WaitFor(1)) << c.when;
        const std::vector<std::string> entries = log.Entries();
        const auto destroyedAt =
            std::find(entries.begin(), entries.end(), "destroyed in " + std::string(c.when) + ", still running");
        ASSERT_NE(destroyedAt, entries.end()) << c.when;
        // Destruction tells the handlers they are deregistered; then nothing reaches them.
        ASSERT_GE(destroyedAt - entries.begin(), 2) << c.when;
        // Two equal lines, one from the image handler and one from the configuration, which share
        // the name "after". They stand directly before the destroyer's line, so both were
        // deregistered while reset was running.
        EXPECT_EQ(std::vector<std::string>(destroyedAt - 2, destroyedAt),
                  (std::vector<std::string>{"after deregistered", "after deregistered"}))
            << c.when;
        // Nothing follows the destroyer's line: the notification in progress did not go on to the
        // handlers behind it.
        EXPECT_EQ(destroyedAt + 1, entries.end()) << c.when;
        // Comparing the whole list shows that the device was destroyed exactly once.
        EXPECT_EQ(session.TraceLinesOf({"DestroyDevice"}),
                  std::vector<std::string>{"DestroyDevice\t" + std::string(c.serial)})
            << c.when;
    }
}

}  // namespace
}  // namespace Pylon
