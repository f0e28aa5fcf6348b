/*
 * Passes frames from a producing thread to a consuming one through a deque guarded by one mutex.
 * Push blocks while the deque is at capacity, and PopFor waits a limited time for a frame. Both
 * sleep on the same condition variable, so a change to the deque or to the closed flag is
 * announced to all waiters. Close ends the waiting but leaves the queued frames in place, and
 * PopFor still hands them out afterwards.
 */
#include "framequeue.h"

#include <utility>

namespace OrvPython {

void FrameQueue::Push(std::unique_ptr<Frame> frame) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_closed || m_frames.size() < m_capacity; });
    // Closing ends the wait even when the deque is full, so this test comes before the insertion;
    // the frame is destroyed with the parameter.
    if (m_closed) return;
    m_frames.push_back(std::move(frame));
    lock.unlock();
    // Producers and consumers wait on one condition variable, so waking a single thread could pick
    // one that still cannot go on. The lock is released first so that a woken thread does not run
    // straight into it.
    m_changed.notify_all();
}

std::unique_ptr<Frame> FrameQueue::PopFor(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_changed.wait_for(lock, wait, [this] { return m_closed || !m_frames.empty(); })) return nullptr;
    // Reached with an empty deque when Close, not a new frame, ended the wait.
    if (m_frames.empty()) return nullptr;
    std::unique_ptr<Frame> frame = std::move(m_frames.front());
    m_frames.pop_front();
    lock.unlock();
    m_changed.notify_all();
    return frame;
}

void FrameQueue::Close() {
    {
        // The flag changes under the mutex; otherwise a thread that has just tested its condition
        // but is not yet asleep could miss the notification.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

// The answer is a snapshot: a push or pop may change it as soon as the lock is released.
bool FrameQueue::IsEmpty() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames.empty();
}

}  // namespace OrvPython
