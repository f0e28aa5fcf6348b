// The bounded queue between the grab thread and the grab iterator: the images' own buffers,
// kept out of the SDK's reuse on the grab thread, taken by the iterator. A full queue holds the
// grab thread back (no image is lost) until the iterator takes one or the queue is closed.
//
// The hand-off costs the grab thread next to nothing while images flow: a ring of fixed slots
// with one producer (the camera's grab thread) and one consumer at a time, frames reused rather
// than allocated per image, and a wake-up only for a side that really sleeps. The iterator
// looks for the next image a few microseconds before it sleeps, as one comes every few
// microseconds from a fast camera; an idle camera costs it no more than that per image.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <orvpylonwrapper3x/orvimagefacts.h>

namespace OrvPython {

class FrameQueue;

// One image as the iterator hands it out: its kept buffer (GetSharedBuffer: the SDK grabs on
// into another, and takes this one back once released) and what the grab result said.
struct Frame {
    std::shared_ptr<void> buffer;
    std::uint64_t size = 0;
    bool succeeded = false;
    std::wstring errorDescription;
    Orvane::ImageFacts facts;
    // The queue it goes back to, while the iterator's image holds it.
    std::shared_ptr<FrameQueue> home;
};

// Gives a handed-out frame back to its queue for the next image.
struct FrameReturn {
    void operator()(Frame* frame) const noexcept;
};
using HandedOutFrame = std::unique_ptr<Frame, FrameReturn>;

class FrameQueue : public std::enable_shared_from_this<FrameQueue> {
public:
    explicit FrameQueue(std::size_t capacity);
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Grab thread: a frame to fill, one that came back when there is one. The buffer it kept
    // is let go here, so that the SDK's buffer and allocator stay with the thread that kept it.
    std::unique_ptr<Frame> TakeEmpty();
    // Grab thread: waits while the queue is full; a closed queue drops the frame.
    void Push(std::unique_ptr<Frame> frame);
    // The next frame, or null when none arrived within the wait or the queue is closed.
    HandedOutFrame PopFor(std::chrono::milliseconds wait);
    // Wakes and releases every waiting producer; later pushes are dropped, frames that come
    // back are freed.
    void Close();
    bool IsEmpty() const;

private:
    friend struct FrameReturn;
    void Return(Frame* frame) noexcept;
    // Grab thread: a spare frame, its kept buffer let go, its memory on its way into this
    // thread's cache; null when none came back.
    std::unique_ptr<Frame> ReuseSpare();
    bool IsClosed() const { return m_closed.load(std::memory_order_acquire); }

    const std::size_t m_capacity;
    // Frame i of the stream goes into slot i % capacity; each counter has one writer.
    std::vector<Frame*> m_slots;
    alignas(64) std::atomic<std::uint64_t> m_pushed{0};  // the grab thread's
    alignas(64) std::atomic<std::uint64_t> m_taken{0};   // the consumer's
    alignas(64) std::atomic<bool> m_consumerSleeps{false};
    std::atomic<bool> m_producerSleeps{false};
    std::atomic<bool> m_closed{false};
    // Only for sleeping and waking.
    std::mutex m_sleepMutex;
    std::condition_variable m_arrived;
    std::condition_variable m_room;
    // One consumer at a time: two threads may call next() on one iterator.
    std::mutex m_consumerMutex;

    // Frames that came back, for the grab thread to fill again: at most a queue's worth and
    // the four in hand (the grab thread's two, the iterator's and the image of the loop
    // before); the rest are freed.
    std::mutex m_spareMutex;
    std::vector<Frame*> m_spare;
    // The grab thread's: the frame for its next image, taken from the spare ones after a push,
    // while the thread has to wait for the camera anyway.
    std::unique_ptr<Frame> m_next;
};

}  // namespace OrvPython
