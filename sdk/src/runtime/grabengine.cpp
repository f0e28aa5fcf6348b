// The grab engine: one grab session at a time (a stream) on a grab thread that waits between
// sessions, over a buffer pool that lives as long as the engine, the delivery of images and of
// the removal notice, and the statistics.
//
// Buffers. The pool's buffers are faulted in when they are made (grabbuffer.h); they are kept
// across starts, and across Close and Open, while the image size fits, so a start allocates
// nothing after the first. The stream fills them in place: the image handler reads the very
// buffer the transport wrote. A receiver may take over the buffer of the image it is handed,
// to keep the image past the notification: the pool lets go of it and takes in its place the
// buffer the receiver offers (one kept earlier and released, still faulted in), or else a fresh
// one of the same size, so kept images cost memory only for what is kept and the stream never
// runs out of buffers. The buffer taken is plain heap memory from then on, freed by its new
// owner.
//
// Threads. The grab thread is made by the first Start and ends at Close or the destruction; in
// a session it takes the filled buffers from the stream one by one, hands each to the receiver
// and lends it back to the stream, and between sessions it waits for the next Start, which
// only wakes it (a new thread costs milliseconds on a loaded machine, a wake-up microseconds).
// The removal notice gets a thread of its own. Both are "engine threads": a call made on one of
// them from inside a notification never waits for an engine thread (that would wait for
// itself); such a Stop only ends grabbing and such a Close only tells the grab thread to end,
// and the next Start, a Stop or Close from another thread, or the destruction wait for them.
//
// Statistics count the current or last session (Start resets them). Every buffer but the one
// being delivered is lent to the stream, so a frame meets a full pool only when the receiver
// holds the grab thread longer than the other buffers last; such frames are the transport's
// to drop, and skipped stays 0.
#include "runtime/grabengine.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <GenICam/GenericException.h>

#include "runtime/grabbuffer.h"

namespace OrvSdk {
namespace {

constexpr int kStrategyOneByOne = 0;
constexpr int kLoopProvidedByCamera = 0;

// What the receiver of one image did with its buffer; the grab thread's alone.
class DeliveredBuffer final : public IGrabBufferOwner {
public:
    void HandOverBuffer(void* replacement) noexcept override {
        m_handedOver = true;
        m_replacement = GrabBuffer(static_cast<std::byte*>(replacement));
    }
    // Whether the buffer was handed over since the last call.
    bool TakeHandedOver() { return std::exchange(m_handedOver, false); }
    // The receiver's replacement for it; empty when it offered none.
    GrabBuffer TakeReplacement() { return std::move(m_replacement); }

private:
    bool m_handedOver = false;
    GrabBuffer m_replacement;
};

}  // namespace

class GrabEngine::Impl : public std::enable_shared_from_this<Impl> {
public:
    explicit Impl(ITransportDevice& device) : m_device(device) {}

    void SetEvents(IDeviceEvents* events) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_events = events;
        if (IsCalledFromEngineThreadHoldingLock()) return;
        m_notificationDone.wait(lock, [this] { return m_runningNotifications == 0; });
    }

    void Start(bool counted, std::uint64_t maxImages, int strategy, int loop) {
        if (strategy != kStrategyOneByOne) {
            ORV_SDK_THROW(InvalidArgumentException,
                          "Grab strategy " + std::to_string(strategy) + " is not supported; only 0 (one by one) is");
        }
        if (loop != kLoopProvidedByCamera) {
            ORV_SDK_THROW(InvalidArgumentException, "Grab loop " + std::to_string(loop) +
                                                        " is not supported; only 0 (the camera's grab thread) is");
        }
        if (counted && maxImages == 0) {
            ORV_SDK_THROW(InvalidArgumentException, "The maximum number of images to grab must be at least 1");
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (IsCalledFromEngineThreadHoldingLock()) {
                ORV_SDK_THROW(LogicalErrorException,
                              "Grabbing cannot be started from inside a notification of the same camera");
            }
        }
        const std::lock_guard<std::mutex> control(m_controlMutex);
        if (m_grabbing.load()) ORV_SDK_THROW(LogicalErrorException, "The camera is already grabbing");
        EndSession();
        // A Close from inside a notification told the thread to end; it does, the session over.
        if (ExitRequested()) JoinGrabThread();

        auto session = std::make_unique<Session>();
        session->counted = counted;
        session->maxImages = maxImages;
        session->stream = m_device.OpenStream();
        if (!session->stream) ORV_SDK_THROW(RuntimeException, "The transport opened no stream");
        session->layout = session->stream->GetLayout();
        ProvideBuffers(session->layout.imageSize);
        for (const auto& buffer : m_buffers) session->stream->Queue(buffer.get());
        session->stream->StartAcquisition();

        m_delivered = 0;
        m_failed = 0;
        m_handlerErrors = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_grabThread.joinable()) {
            try {
                // Under the lock: the thread's first notification finds its own id set.
                m_grabThread = std::thread([self = shared_from_this()] { self->GrabThread(); });
                m_grabThreadId = m_grabThread.get_id();
            } catch (const std::system_error& error) {
                ORV_SDK_THROW(RuntimeException, std::string("The grab thread cannot be started: ") + error.what());
            }
            m_exitRequested = false;
        }
        m_stopRequested = false;
        m_grabbing = true;
        m_session = std::move(session);
        m_sessionPending = true;
        // Woken after the unlock, the grab thread finds the lock free instead of waiting for it.
        lock.unlock();
        m_sessionChanged.notify_all();
    }

    // The application's StopGrabbing: a running acquisition is asked to end first. When the
    // camera refuses, grabbing goes on and the caller gets its SDK exception.
    void StopGrabbing() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_grabbing.load() && m_session) m_session->stream->StopAcquisition();
        }
        Stop();
    }

    void Stop() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopRequested = true;
            m_grabbing = false;
            // Under the lock, so that the session cannot be released meanwhile.
            if (m_session) m_session->stream->Cancel();
            if (IsCalledFromEngineThreadHoldingLock()) return;
        }
        const std::lock_guard<std::mutex> control(m_controlMutex);
        EndSession();
    }

    // Closing: grabbing ends and so does the grab thread.
    void Close() {
        Stop();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_exitRequested = true;
            m_sessionChanged.notify_all();
            if (IsCalledFromEngineThreadHoldingLock()) return;
        }
        const std::lock_guard<std::mutex> control(m_controlMutex);
        JoinGrabThread();
    }

    // At the engine's destruction. From inside a notification the engine thread that runs it is
    // left to finish on its own (it holds this state until it returns); the other is joined.
    void Shutdown() {
        Close();
        std::thread grabThread;
        std::thread removalThread;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!IsCalledFromEngineThreadHoldingLock()) return;
            grabThread = std::move(m_grabThread);
            removalThread = std::move(m_removalThread);
        }
        for (std::thread* thread : {&grabThread, &removalThread}) {
            if (!thread->joinable()) continue;
            if (thread->get_id() == std::this_thread::get_id()) {
                thread->detach();
            } else {
                thread->join();
            }
        }
    }

    bool IsGrabbing() const { return m_grabbing.load(); }

    // A thread of the transport; see GrabLoop for the removal found while grabbing.
    void OnDeviceRemoved() {
        m_removalFound = true;
        if (m_grabbing.load()) return;
        NotifyRemovedOnce();
    }

    GrabStatistics GetStatistics() const {
        GrabStatistics statistics;
        statistics.delivered = m_delivered.load();
        statistics.failed = m_failed.load();
        statistics.skipped = 0;  // see the top of this file
        statistics.handlerErrors = m_handlerErrors.load();
        return statistics;
    }

private:
    struct Session {
        bool counted = false;
        std::uint64_t maxImages = 0;
        std::unique_ptr<IStream> stream;
        FrameLayout layout;  // also the storage of the results' pixel format name
    };

    // With m_controlMutex held and no session: keeps the pool while it is whole and its
    // buffers hold the image, else replaces it.
    void ProvideBuffers(std::uint64_t imageSize) {
        if (m_buffers.size() == kGrabBufferCount && imageSize <= m_bufferSize) return;
        m_buffers.clear();
        m_bufferSize = 0;
        for (std::size_t i = 0; i < kGrabBufferCount; ++i) {
            GrabBuffer buffer = AllocateGrabBuffer(static_cast<std::size_t>(imageSize));
            if (!buffer) break;
            m_buffers.push_back(std::move(buffer));
        }
        if (m_buffers.size() != kGrabBufferCount) {
            m_buffers.clear();
            ORV_SDK_THROW(RuntimeException, "The " + std::to_string(kGrabBufferCount) + " image buffers of " +
                                                std::to_string(imageSize) + " bytes cannot be allocated");
        }
        m_bufferSize = imageSize;
    }

    // The grab thread: runs each session Start hands it, until Close asks it to end.
    void GrabThread() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_sessionChanged.wait(lock, [this] { return m_sessionPending || m_exitRequested; });
            if (!m_sessionPending) return;
            m_sessionPending = false;
            m_sessionRunning = true;
            Session& session = *m_session;
            lock.unlock();
            GrabLoop(session);
            lock.lock();
            m_sessionRunning = false;
            m_sessionChanged.notify_all();
        }
    }

    void GrabLoop(Session& session) {
        GrabResultData result;
        result.imageSize = session.layout.imageSize;
        result.bufferCapacity = m_bufferSize;
        result.cameraTickFrequency = session.layout.timeStampTickFrequency;
        DeliveredBuffer delivered;
        result.bufferOwner = &delivered;
        FrameStatus status;
        std::uint64_t imageNumber = 0;
        bool removed = false;

        while (!m_stopRequested.load()) {
            void* buffer = nullptr;
            const FrameOutcome outcome = session.stream->WaitForFrame(buffer, status);
            if (outcome == FrameOutcome::Cancelled) break;
            if (outcome == FrameOutcome::Removed) {
                removed = true;
                break;
            }
            result.succeeded = outcome == FrameOutcome::Frame;
            result.buffer = buffer;
            result.imageNumber = ++imageNumber;
            result.timeStamp = status.timeStamp;
            result.blockId = status.blockId;
            result.cameraTimeStamp = status.cameraTimeStamp;
            result.width = status.width;
            result.height = status.height;
            result.offsetX = status.offsetX;
            result.offsetY = status.offsetY;
            result.pixelFormatCode = status.pixelFormatCode;
            // A frame in another format than the stream began with has no entry of the camera
            // to name it; only a GigE Vision camera can send one, and its values are the numbers.
            const bool asLaidOut = status.pixelFormatCode == session.layout.pixelFormatCode;
            result.pixelFormat = asLaidOut ? session.layout.pixelFormat : std::int64_t{status.pixelFormatCode};
            result.pixelFormatName = asLaidOut ? session.layout.pixelFormatName.c_str() : "";
            result.errorDescription = status.errorDescription.c_str();
            result.errorCode = status.errorCode;

            // The last image of a counted grab ends grabbing before it is delivered, so that
            // its receiver already sees the camera idle, its image layout no longer locked.
            const bool last = session.counted && imageNumber == session.maxImages;
            if (last) {
                m_grabbing = false;
                session.stream->Cancel();
            }
            ++m_delivered;
            if (!result.succeeded) ++m_failed;
            if (Notify([&result](IDeviceEvents& events) { events.OnImageGrabbed(result); })) ++m_handlerErrors;
            if (delivered.TakeHandedOver()) buffer = ReplaceHandedOver(buffer, delivered.TakeReplacement());
            if (last) break;
            if (buffer != nullptr) session.stream->Queue(buffer);
        }

        // A removal the transport reported while grabbing was left to this point, where the
        // receiver sees the camera idle; the flag is read after grabbing ends, so that either
        // this thread or OnDeviceRemoved sees the other's side. (The device itself may be gone:
        // a receiver may have destroyed it.)
        m_grabbing = false;
        if (removed || m_removalFound.load()) NotifyRemovedOnce();
    }

    // Grab thread: the pool lets go of a buffer its receiver took over and puts the receiver's
    // replacement, or else a fresh one of the same size, in its place, which it returns.
    // Without memory for it the pool goes on with one buffer fewer (the next start makes it
    // whole again) and the result is nullptr.
    void* ReplaceHandedOver(void* handedOver, GrabBuffer replacement) {
        const auto slot = std::find_if(m_buffers.begin(), m_buffers.end(),
                                       [handedOver](const auto& buffer) { return buffer.get() == handedOver; });
        if (slot == m_buffers.end()) return nullptr;
        [[maybe_unused]] std::byte* const receivers = slot->release();
        *slot = replacement ? std::move(replacement) : AllocateGrabBuffer(static_cast<std::size_t>(m_bufferSize));
        if (!*slot) {
            m_buffers.erase(slot);
            return nullptr;
        }
        return slot->get();
    }

    void NotifyRemovedOnce() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_removalNoticed) return;
        m_removalNoticed = true;
        try {
            m_removalThread = std::thread([self = shared_from_this()] { self->NotifyRemoved(); });
            m_removalThreadId = m_removalThread.get_id();
            return;
        } catch (const std::system_error&) {
            // No thread to be had: the notice must not be lost, so it goes on this one.
        }
        lock.unlock();
        NotifyRemoved();
    }

    void NotifyRemoved() {
        // An exception from the removal notice has no caller to go to; it ends here rather
        // than ending the process.
        Notify([](IDeviceEvents& events) { events.OnDeviceRemoved(); });
    }

    // Runs one notification to the current receiver, if any, and tells a waiting SetEvents
    // when it is done. An exception that leaves the receiver goes no further (on an engine
    // thread it would end the process); the result says whether one did.
    template <class Call>
    bool Notify(Call call) {
        IDeviceEvents* events = nullptr;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            events = m_events;
            if (events == nullptr) return false;
            ++m_runningNotifications;
        }
        bool threw = false;
        try {
            call(*events);
        } catch (...) {
            threw = true;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            --m_runningNotifications;
        }
        m_notificationDone.notify_all();
        return threw;
    }

    // The caller holds m_mutex, which guards the thread ids: whether it runs on this engine's
    // grab thread or removal thread, that is, inside one of its notifications.
    bool IsCalledFromEngineThreadHoldingLock() const {
        const std::thread::id self = std::this_thread::get_id();
        return self == m_grabThreadId || self == m_removalThreadId;
    }

    // With m_controlMutex held, not on an engine thread: waits for the last session to end on
    // the grab thread, joins the removal thread it may have started, and releases the session.
    void EndSession() {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_sessionChanged.wait(lock, [this] { return !m_sessionPending && !m_sessionRunning; });
        }
        std::thread removalThread;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            removalThread = std::move(m_removalThread);
        }
        if (removalThread.joinable()) removalThread.join();
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The transport may have started the removal thread meanwhile; its id stays until it
        // is joined.
        if (!m_removalThread.joinable()) m_removalThreadId = {};
        m_session.reset();
    }

    bool ExitRequested() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_exitRequested;
    }

    // With m_controlMutex held, not on an engine thread, the exit requested: the grab thread
    // ends once its session has.
    void JoinGrabThread() {
        std::thread grabThread;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            grabThread = std::move(m_grabThread);
        }
        if (grabThread.joinable()) grabThread.join();
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_grabThreadId = {};
    }

    ITransportDevice& m_device;

    // Serialises Start, Stop and the joins of callers that are not engine threads.
    std::mutex m_controlMutex;
    // Guarded by m_controlMutex, and the grab thread's alone while it runs (it replaces the
    // buffers handed over); declared before the session, whose stream they outlive.
    std::vector<GrabBuffer> m_buffers;
    std::uint64_t m_bufferSize = 0;

    mutable std::mutex m_mutex;  // guards everything below up to the atomics
    std::condition_variable m_notificationDone;
    IDeviceEvents* m_events = nullptr;
    int m_runningNotifications = 0;
    // The current or last session; the grab thread's while it runs it.
    std::unique_ptr<Session> m_session;
    // Start hands the grab thread a session, Close asks it to end; the thread tells when a
    // session has ended.
    std::condition_variable m_sessionChanged;
    bool m_sessionPending = false;  // handed to the grab thread, not yet taken
    bool m_sessionRunning = false;  // on the grab thread
    bool m_exitRequested = false;   // the grab thread ends when it has no session
    std::thread m_grabThread;
    std::thread m_removalThread;
    std::thread::id m_grabThreadId;     // kept until joined, as the thread object moves
    std::thread::id m_removalThreadId;  // out of its member to be joined
    bool m_removalNoticed = false;      // a device is removed once

    std::atomic<bool> m_grabbing{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_removalFound{false};  // the transport reported the removal
    std::atomic<std::uint64_t> m_delivered{0};
    std::atomic<std::uint64_t> m_failed{0};
    std::atomic<std::uint64_t> m_handlerErrors{0};
};

GrabEngine::GrabEngine(ITransportDevice& device) : m_impl(std::make_shared<Impl>(device)) {}

GrabEngine::~GrabEngine() { m_impl->Shutdown(); }

// The calls that may wait hold the state themselves: a notification may destroy the engine
// meanwhile, and its thread would otherwise let the state go under them.
void GrabEngine::SetEvents(IDeviceEvents* events) {
    const std::shared_ptr<Impl> impl = m_impl;
    impl->SetEvents(events);
}

void GrabEngine::Start(bool counted, std::uint64_t maxImages, int strategy, int loop) {
    const std::shared_ptr<Impl> impl = m_impl;
    impl->Start(counted, maxImages, strategy, loop);
}

void GrabEngine::StopGrabbing() {
    const std::shared_ptr<Impl> impl = m_impl;
    impl->StopGrabbing();
}

void GrabEngine::Stop() {
    const std::shared_ptr<Impl> impl = m_impl;
    impl->Stop();
}

void GrabEngine::Close() {
    const std::shared_ptr<Impl> impl = m_impl;
    impl->Close();
}

bool GrabEngine::IsGrabbing() const { return m_impl->IsGrabbing(); }

GrabStatistics GrabEngine::GetStatistics() const { return m_impl->GetStatistics(); }

std::function<void()> GrabEngine::RemovalNotice() const {
    return [engine = std::weak_ptr<Impl>(m_impl)] {
        if (const std::shared_ptr<Impl> impl = engine.lock()) impl->OnDeviceRemoved();
    };
}

}  // namespace OrvSdk
