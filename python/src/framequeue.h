// The bounded queue between the grab thread and the grab iterator: the images' own buffers,
// kept out of the SDK's reuse on the grab thread, taken by the iterator. A full queue holds the
// grab thread back (no image is lost) until the iterator takes one or the queue is closed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include <orvpylonwrapper3x/orvimagefacts.h>

namespace OrvPython {

// One image as the iterator hands it out: its kept buffer (GetSharedBuffer: the SDK grabs on
// into another, and takes this one back once released) and what the grab result said.
struct Frame {
    std::shared_ptr<void> buffer;
    std::uint64_t size = 0;
    bool succeeded = false;
    std::wstring errorDescription;
    Orvane::ImageFacts facts;
};

class FrameQueue {
public:
    explicit FrameQueue(std::size_t capacity) : m_capacity(capacity == 0 ? 1 : capacity) {}

    // Grab thread: waits while the queue is full; a closed queue drops the frame.
    void Push(std::unique_ptr<Frame> frame);
    // The next frame, or null when none arrived within the wait or the queue is closed.
    std::unique_ptr<Frame> PopFor(std::chrono::milliseconds wait);
    // Wakes and releases every waiting producer; later pushes are dropped.
    void Close();
    bool IsEmpty() const;

private:
    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Frame>> m_frames;
    bool m_closed = false;
};

}  // namespace OrvPython
