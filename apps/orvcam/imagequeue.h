// Writes grabbed images to files on a thread of its own, so that the grab thread only copies
// the bytes and never waits for the disk.
#pragma once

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

class ImageQueue {
public:
    // The folder must exist. Files are named image-0001.<ext>, ... after the image number.
    ImageQueue(std::filesystem::path folder, ImageFormat format, ImageLayout layout);
    // Waits for the files still queued; a failure not taken by Finish is dropped.
    ~ImageQueue();
    ImageQueue(const ImageQueue&) = delete;
    ImageQueue& operator=(const ImageQueue&) = delete;

    // Any thread. Copies the bytes. After the first failure images are no longer taken.
    void Push(std::uint64_t number, const void* bytes, std::size_t size);
    // Waits until every queued image is written; CommandFailed with the first failure.
    void Finish();

    std::uint64_t GetWrittenCount() const;

private:
    struct Image {
        std::uint64_t number;
        std::vector<std::uint8_t> bytes;
    };

    void WriteLoop();
    void Stop();

    const std::filesystem::path m_folder;
    const ImageFormat m_format;
    const ImageLayout m_layout;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Image> m_queue;
    bool m_stopping = false;
    std::string m_failure;
    std::uint64_t m_written = 0;
    std::thread m_writer;  // last: starts when everything it uses is built
};

}  // namespace OrvCam
