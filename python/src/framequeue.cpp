/*
 * Passes frames from one producer to one consumer at a time through a ring of slots, indexed by
 * two counters that only grow, and recycles the frames. A frame goes through TakeEmpty, Push and
 * PopFor; when its handed-out pointer dies, FrameReturn puts it among the spares, where ReuseSpare
 * finds it. The sleep mutex and the condition variables come in only when a side has to wait, and
 * Close ends both waits.
 */
#include "framequeue.h"

#include <utility>

namespace OrvPython {
namespace {

// How long the consumer looks for the next image before it sleeps: a few frame times of a fast
// camera, far below what a sleep and a wake-up cost the two threads.
constexpr std::chrono::microseconds kLookAhead{20};

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

void FrameReturn::operator()(Frame* frame) const noexcept {
    // Moved out first: a spare frame that still held its queue would form a cycle. The local also
    // keeps the queue alive through Return, as this may be its last reference.
    const std::shared_ptr<FrameQueue> home = std::move(frame->home);
    home->Return(frame);
}

FrameQueue::FrameQueue(std::size_t capacity) : m_capacity(capacity == 0 ? 1 : capacity), m_slots(m_capacity) {
    m_spare.reserve(m_capacity + 4);
}

FrameQueue::~FrameQueue() {
    for (std::uint64_t index = m_taken.load(); index != m_pushed.load(); ++index) delete m_slots[index % m_capacity];
    for (Frame* frame : m_spare) delete frame;
}

std::unique_ptr<Frame> FrameQueue::TakeEmpty() {
    std::unique_ptr<Frame> frame = m_next ? std::move(m_next) : ReuseSpare();
    if (!frame) return std::make_unique<Frame>();
    frame->size = 0;
    frame->succeeded = false;
    frame->errorDescription.clear();
    return frame;
}

std::unique_ptr<Frame> FrameQueue::ReuseSpare() {
    Frame* reused = nullptr;
    {
        const std::lock_guard<std::mutex> lock(m_spareMutex);
        if (m_spare.empty()) return nullptr;
        reused = m_spare.back();
        m_spare.pop_back();
    }
    // Back to the camera at once: the fewer buffers the images go round, the more of the
    // next one the caches still hold.
    reused->buffer.reset();
    constexpr std::size_t kCacheLine = 64;
    for (std::size_t offset = 0; offset < sizeof(Frame); offset += kCacheLine) {
        __builtin_prefetch(reinterpret_cast<const char*>(reused) + offset, 1);
    }
    return std::unique_ptr<Frame>(reused);
}

void FrameQueue::Return(Frame* frame) noexcept {
    {
        const std::lock_guard<std::mutex> lock(m_spareMutex);
        // Staying within the reserved capacity means push_back cannot allocate, and so cannot
        // throw in this noexcept function. Close sets the flag before it empties the list under
        // this mutex, so a frame is either added in time for Close to free it or deleted below.
        if (!IsClosed() && m_spare.size() < m_spare.capacity()) {
            m_spare.push_back(frame);
            return;
        }
    }
    delete frame;
}

void FrameQueue::Push(std::unique_ptr<Frame> frame) {
    const std::uint64_t pushed = m_pushed.load(std::memory_order_relaxed);
    // With capacity 4, 6 pushed and 2 taken, the ring is full: slot 6 % 4 = 2 still holds frame 2,
    // until taken becomes 3.
    if (pushed - m_taken.load(std::memory_order_acquire) >= m_capacity) {
        std::unique_lock<std::mutex> lock(m_sleepMutex);
        m_producerSleeps.store(true);
        m_room.wait(lock, [&] { return IsClosed() || pushed - m_taken.load() < m_capacity; });
        m_producerSleeps.store(false, std::memory_order_relaxed);
    }
    if (IsClosed()) return;
    m_slots[pushed % m_capacity] = frame.release();
    // Sequentially consistent, as the consumer's flag is: either it sees this frame before it
    // sleeps, or this thread sees that it sleeps.
    m_pushed.store(pushed + 1);
    // The empty lock waits until a consumer that has set its flag is really in its wait; otherwise
    // the notification could fall between its last check and its sleep.
    if (m_consumerSleeps.load()) {
        { const std::lock_guard<std::mutex> lock(m_sleepMutex); }
        m_arrived.notify_one();
    }
    m_next = ReuseSpare();
}

HandedOutFrame FrameQueue::PopFor(std::chrono::milliseconds wait) {
    const std::lock_guard<std::mutex> consumer(m_consumerMutex);
    const std::uint64_t taken = m_taken.load(std::memory_order_relaxed);
    const auto arrived = [&] { return m_pushed.load() != taken; };
    if (!arrived()) {
        const auto until = std::chrono::steady_clock::now() + kLookAhead;
        for (unsigned round = 1; !arrived() && !IsClosed(); ++round) {
            CpuRelax();
            if (round % 16 == 0 && std::chrono::steady_clock::now() >= until) break;
        }
    }
    if (!arrived()) {
        std::unique_lock<std::mutex> lock(m_sleepMutex);
        m_consumerSleeps.store(true);
        m_arrived.wait_for(lock, wait, [&] { return IsClosed() || arrived(); });
        m_consumerSleeps.store(false, std::memory_order_relaxed);
        // Tests for a frame and not for closing: frames already in the ring are still handed out
        // after Close.
        if (!arrived()) return nullptr;
    }
    Frame* const frame = m_slots[taken % m_capacity];
    m_taken.store(taken + 1);
    if (m_producerSleeps.load()) {
        { const std::lock_guard<std::mutex> lock(m_sleepMutex); }
        m_room.notify_one();
    }
    frame->home = shared_from_this();
    return HandedOutFrame(frame);
}

void FrameQueue::Close() {
    std::vector<Frame*> spare;
    {
        const std::lock_guard<std::mutex> lock(m_sleepMutex);
        m_closed.store(true);
    }
    m_arrived.notify_all();
    m_room.notify_all();
    {
        const std::lock_guard<std::mutex> lock(m_spareMutex);
        spare.swap(m_spare);
    }
    for (Frame* frame : spare) delete frame;
}

bool FrameQueue::IsEmpty() const { return m_pushed.load() == m_taken.load(); }

}  // namespace OrvPython
