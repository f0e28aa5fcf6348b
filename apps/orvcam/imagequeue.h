// Writes grabbed images to files on a thread of its own, so that the grab thread only copies
// the bytes and never waits for the disk. The images in flight are bounded by count and by
// bytes: when the writer falls behind, an image that does not fit is dropped and counted,
// never queued without limit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "imagewriter.h"

namespace OrvCam {

struct QueueLimits {
    std::size_t images = 64;
    std::size_t bytes = std::size_t{1} << 30;
};

class ImageQueue {
public:
    // The folder must exist. Files are named image-0001.<ext>, ... after the image number.
    ImageQueue(std::filesystem::path folder, ImageFormat format, QueueLimits limits);
    // Waits for the files still queued; a failure not taken by Finish is dropped.
    ~ImageQueue();
    ImageQueue(const ImageQueue&) = delete;
    ImageQueue& operator=(const ImageQueue&) = delete;

    // Any thread; never waits for the writer. Copies the bytes, or drops the image when the
    // limits are reached (after the first failure, or once stopped, every image is dropped).
    void Push(const ImageRecord& record, const void* bytes, std::size_t size);
    // Waits until every queued image is written; CommandFailed with the first failure.
    void Finish();
    // Drops what is still queued, lets the image being written complete, and returns.
    void Abandon();

    std::uint64_t GetWrittenCount() const;
    // Images handed to Push that have no file: dropped, abandoned, or lost to a failure.
    std::uint64_t GetNotWrittenCount() const;

private:
    struct Image {
        ImageRecord record;
        std::vector<std::uint8_t> bytes;
    };

    void WriteLoop();
    void Stop(bool discardQueued);
    void Discard();  // with the lock held

    const std::filesystem::path m_folder;
    const ImageFormat m_format;
    const QueueLimits m_limits;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Image> m_queue;
    std::size_t m_queuedBytes = 0;
    bool m_stopping = false;
    std::string m_failure;
    std::uint64_t m_written = 0;
    std::uint64_t m_notWritten = 0;
    std::thread m_writer;  // last: starts when everything it uses is built
};

}  // namespace OrvCam
