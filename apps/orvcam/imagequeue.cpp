/*
 * Hands images from the pushing thread to one writer thread through a bounded queue. Push copies
 * an image in and wakes WriteLoop, which takes it out and writes it with the lock released. One
 * mutex guards the queue, its byte total, the counts and the first failure. Finish, Abandon and
 * the destructor all go through Stop, which ends the writer for good.
 */
#include "imagequeue.h"

#include <cstdio>
#include <exception>

#include "errors.h"

namespace OrvCam {

ImageQueue::ImageQueue(std::filesystem::path folder, ImageFormat format, QueueLimits limits)
    : m_folder(std::move(folder)), m_format(format), m_limits(limits), m_writer([this] { WriteLoop(); }) {}

ImageQueue::~ImageQueue() { Stop(false); }

void ImageQueue::Push(const ImageRecord& record, const void* bytes, std::size_t size) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The image being written has already left both totals: with a limit of 64, 64 can wait
        // while a 65th is written.
        const bool full = m_queue.size() >= m_limits.images || m_queuedBytes + size > m_limits.bytes;
        // An image larger than the byte limit still goes to an empty queue: the writer takes
        // one image at a time anyway.
        if (!m_failure.empty() || m_stopping || (full && !m_queue.empty())) {
            ++m_notWritten;
            return;
        }
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        m_queue.push_back(Image{record, std::vector<std::uint8_t>(first, first + size)});
        m_queuedBytes += size;
    }
    m_changed.notify_one();
}

void ImageQueue::Finish() {
    // The writer has ended once Stop returns, so the failure read below is final.
    Stop(false);
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_failure.empty()) throw CommandFailed(m_failure);
}

void ImageQueue::Abandon() { Stop(true); }

std::uint64_t ImageQueue::GetWrittenCount() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

std::uint64_t ImageQueue::GetNotWrittenCount() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_notWritten;
}

void ImageQueue::Stop(bool discardQueued) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        if (discardQueued) Discard();
    }
    m_changed.notify_one();
    // Joined without the lock, which the writer needs to end. A second Stop finds nothing to join,
    // so the destructor may follow Finish or Abandon.
    if (m_writer.joinable()) m_writer.join();
}

void ImageQueue::Discard() {
    m_notWritten += m_queue.size();
    m_queue.clear();
    m_queuedBytes = 0;
}

void ImageQueue::WriteLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) return;  // stopping, and everything is written
        Image image = std::move(m_queue.front());
        m_queue.pop_front();
        m_queuedBytes -= image.bytes.size();
        lock.unlock();
        char name[32];
        // Pads to four digits but never cuts: 7 gives image-0007, 12345 gives image-12345.
        std::snprintf(name, sizeof name, "image-%04llu", static_cast<unsigned long long>(image.record.number));
        std::string failure;
        try {
            WriteImage(m_folder / name, m_format, image.record, image.bytes.data(), image.bytes.size());
        } catch (const std::exception& error) {
            failure = error.what();
        }
        lock.lock();
        if (failure.empty()) {
            ++m_written;
        } else {
            ++m_notWritten;
            if (m_failure.empty()) m_failure = failure;
            // With three images still queued, a first failure adds four to m_notWritten: this one
            // and those three.
            Discard();
        }
    }
}

}  // namespace OrvCam
