// The grab engine: one grab session at a time (stream, grab thread) over a buffer pool that
// lives as long as the engine, the delivery of images and of the removal notice, and the
// statistics.
//
// Buffers. The pool's buffers are page-aligned and never zeroed; they are kept across starts
// while the image size fits, so a start allocates nothing after the first. The stream fills
// them in place: the image handler reads the very buffer the transport wrote. A receiver may
// take over the buffer of the image it is handed, to keep the image past the notification:
// the pool lets go of it and gets a fresh one of the same size in its place, so kept images
// cost memory only for what is kept and the stream never runs out of buffers. The buffer
// taken is plain heap memory from then on, freed by its new owner.
//
// Threads. The grab thread takes the filled buffers from the stream one by one, hands each to
// the receiver and lends it back to the stream; the removal notice gets a thread of its own.
// Both are "engine threads": a call made on one of them from inside a notification never waits
// for an engine thread (that would wait for itself); such a Stop only ends grabbing, and the
// threads are joined by the next Start, a Stop from another thread, or the destruction.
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
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <GenICam/GenericException.h>

namespace OrvSdk {
namespace {

constexpr std::size_t kBufferCount = 10;
constexpr std::size_t kPageSize = 4096;
constexpr int kStrategyOneByOne = 0;
constexpr int kLoopProvidedByCamera = 0;

struct FreeBuffer {
    void operator()(std::byte* buffer) const { std::free(buffer); }
};

// Page-aligned, so that copies from and into it run at full speed; not zeroed: every frame
// overwrites it.
std::unique_ptr<std::byte, FreeBuffer> AllocatePageAligned(std::size_t size) {
    const std::size_t rounded = (size + kPageSize - 1) / kPageSize * kPageSize;
    return std::unique_ptr<std::byte, FreeBuffer>(static_cast<std::byte*>(std::aligned_alloc(kPageSize, rounded)));
}

// What the receiver of one image did with its buffer; the grab thread's alone.
class DeliveredBuffer final : public IGrabBufferOwner {
public:
    void HandOverBuffer() noexcept override { m_handedOver = true; }
    // Whether the buffer was handed over since the last call.
    bool TakeHandedOver() { return std::exchange(m_handedOver, false); }

private:
    bool m_handedOver = false;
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
        JoinThreads();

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
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = false;
        m_grabbing = true;
        Session& running = *session;
        m_session = std::move(session);
        try {
            // Under the lock: the thread's first notification finds its own id set.
            m_grabThread = std::thread([self = shared_from_this(), &running] { self->GrabLoop(running); });
            m_grabThreadId = m_grabThread.get_id();
        } catch (const std::system_error& error) {
            m_grabbing = false;
            m_session.reset();
            ORV_SDK_THROW(RuntimeException, std::string("The grab thread cannot be started: ") + error.what());
        }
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
        JoinThreads();
    }

    // At the engine's destruction. From inside a notification the engine thread that runs it is
    // left to finish on its own (it holds this state until it returns); the other is joined.
    void Shutdown() {
        Stop();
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
        if (m_buffers.size() == kBufferCount && imageSize <= m_bufferSize) return;
        m_buffers.clear();
        m_bufferSize = 0;
        if (imageSize <= std::numeric_limits<std::size_t>::max() - kPageSize) {
            for (std::size_t i = 0; i < kBufferCount; ++i) {
                auto buffer = AllocatePageAligned(static_cast<std::size_t>(imageSize));
                if (!buffer) break;
                m_buffers.push_back(std::move(buffer));
            }
        }
        if (m_buffers.size() != kBufferCount) {
            m_buffers.clear();
            ORV_SDK_THROW(RuntimeException, "The " + std::to_string(kBufferCount) + " image buffers of " +
                                                std::to_string(imageSize) + " bytes cannot be allocated");
        }
        m_bufferSize = imageSize;
    }

    void GrabLoop(Session& session) {
        GrabResultData result;
        result.imageSize = session.layout.imageSize;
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
            // its receiver already sees the camera idle.
            const bool last = session.counted && imageNumber == session.maxImages;
            if (last) m_grabbing = false;
            ++m_delivered;
            if (!result.succeeded) ++m_failed;
            if (Notify([&result](IDeviceEvents& events) { events.OnImageGrabbed(result); })) ++m_handlerErrors;
            if (delivered.TakeHandedOver()) buffer = ReplaceHandedOver(buffer);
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

    // Grab thread: the pool lets go of a buffer its receiver took over and gets a fresh one of
    // the same size in its place, which it returns. Without memory for it the pool goes on
    // with one buffer fewer (the next start makes it whole again) and the result is nullptr.
    void* ReplaceHandedOver(void* handedOver) {
        const auto slot = std::find_if(m_buffers.begin(), m_buffers.end(),
                                       [handedOver](const auto& buffer) { return buffer.get() == handedOver; });
        if (slot == m_buffers.end()) return nullptr;
        [[maybe_unused]] std::byte* const receivers = slot->release();
        *slot = AllocatePageAligned(static_cast<std::size_t>(m_bufferSize));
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

    // With m_controlMutex held, not on an engine thread: joins the threads of the last
    // session (the grab thread first: it may start the removal thread as it ends) and
    // releases the session.
    void JoinThreads() {
        std::thread grabThread;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            grabThread = std::move(m_grabThread);
        }
        if (grabThread.joinable()) grabThread.join();
        std::thread removalThread;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            removalThread = std::move(m_removalThread);
        }
        if (removalThread.joinable()) removalThread.join();
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_grabThreadId = {};
        // The transport may have started the removal thread meanwhile; its id stays until it
        // is joined.
        if (!m_removalThread.joinable()) m_removalThreadId = {};
        m_session.reset();
    }

    ITransportDevice& m_device;

    // Serialises Start, Stop and the joins of callers that are not engine threads.
    std::mutex m_controlMutex;
    // Guarded by m_controlMutex, and the grab thread's alone while it runs (it replaces the
    // buffers handed over); declared before the session, whose stream they outlive.
    std::vector<std::unique_ptr<std::byte, FreeBuffer>> m_buffers;
    std::uint64_t m_bufferSize = 0;

    mutable std::mutex m_mutex;  // guards everything below up to the atomics
    std::condition_variable m_notificationDone;
    IDeviceEvents* m_events = nullptr;
    int m_runningNotifications = 0;
    std::unique_ptr<Session> m_session;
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

bool GrabEngine::IsGrabbing() const { return m_impl->IsGrabbing(); }

GrabStatistics GrabEngine::GetStatistics() const { return m_impl->GetStatistics(); }

std::function<void()> GrabEngine::RemovalNotice() const {
    return [engine = std::weak_ptr<Impl>(m_impl)] {
        if (const std::shared_ptr<Impl> impl = engine.lock()) impl->OnDeviceRemoved();
    };
}

}  // namespace OrvSdk
