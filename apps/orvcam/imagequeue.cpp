#include "imagequeue.h"

#include <cstdio>
#include <exception>

#include "errors.h"

namespace OrvCam {

ImageQueue::ImageQueue(std::filesystem::path folder, ImageFormat format, ImageLayout layout)
    : m_folder(std::move(folder)), m_format(format), m_layout(layout), m_writer([this] { WriteLoop(); }) {}

ImageQueue::~ImageQueue() { Stop(); }

void ImageQueue::Push(std::uint64_t number, const void* bytes, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    Image image{number, std::vector<std::uint8_t>(first, first + size)};
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_failure.empty() || m_stopping) return;
        m_queue.push_back(std::move(image));
    }
    m_changed.notify_one();
}

void ImageQueue::Finish() {
    Stop();
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_failure.empty()) throw CommandFailed(m_failure);
}

std::uint64_t ImageQueue::GetWrittenCount() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

void ImageQueue::Stop() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    if (m_writer.joinable()) m_writer.join();
}

void ImageQueue::WriteLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) return;  // stopping, and everything is written
        Image image = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        char name[32];
        std::snprintf(name, sizeof name, "image-%04llu", static_cast<unsigned long long>(image.number));
        std::string failure;
        try {
            WriteImage(m_folder / name, m_format, m_layout, image.bytes.data(), image.bytes.size());
        } catch (const std::exception& error) {
            failure = error.what();
        }
        lock.lock();
        if (failure.empty()) {
            ++m_written;
        } else if (m_failure.empty()) {
            m_failure = failure;
            m_queue.clear();
        }
    }
}

}  // namespace OrvCam
