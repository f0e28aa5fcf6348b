// A receiver of a device's notifications for the runtime tests, which waits for what the grab
// engine delivers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtimeinterface/runtimeinterface.h"
#include "support/waiting.h"

namespace OrvSdkTest {

// Records what the engine delivers; optional hooks run inside the notifications, after the
// record is taken.
class Receiver final : public OrvSdk::IDeviceEvents {
public:
    struct Image {
        std::uint64_t number;
        bool succeeded;
        std::string errorDescription;
        std::uint64_t frameCounter;  // the first 8 bytes of a succeeded image
        std::uint64_t size;
        std::uint32_t width;
        std::uint32_t height;
        std::int64_t pixelFormatValue;
        std::string pixelFormat;
        std::thread::id thread;
    };

    std::function<void(const OrvSdk::GrabResultData&)> onImage;
    std::function<void()> onRemoved;

    void OnImageGrabbed(const OrvSdk::GrabResultData& result) override {
        Image image{result.imageNumber,      result.succeeded,
                    result.errorDescription, 0,
                    result.imageSize,        result.width,
                    result.height,           result.pixelFormat,
                    result.pixelFormatName,  std::this_thread::get_id()};
        if (result.succeeded) std::memcpy(&image.frameCounter, result.buffer, sizeof image.frameCounter);
        Update([&] { m_images.push_back(image); });
        if (onImage) onImage(result);
        Update([&] { ++m_imagesHandled; });
    }

    void OnDeviceRemoved() override {
        Update([&] {
            ++m_removals;
            m_removalThread = std::this_thread::get_id();
        });
        if (onRemoved) onRemoved();
        Update([&] { ++m_removalsHandled; });
    }

    // Waits until the predicate holds on the receiver's state; false after the timeout.
    bool WaitFor(const std::function<bool(const Receiver&)>& holds) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, OrvTest::kTimeout, [&] { return holds(*this); });
    }
    bool WaitForImages(std::size_t count) {
        return WaitFor([count](const Receiver& r) { return r.m_images.size() >= count; });
    }
    bool WaitForHandledImages(std::size_t count) {
        return WaitFor([count](const Receiver& r) { return r.m_imagesHandled >= count; });
    }
    bool WaitForHandledRemoval() {
        return WaitFor([](const Receiver& r) { return r.m_removalsHandled >= 1; });
    }

    std::vector<Image> Images() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_images;
    }
    int Removals() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_removals;
    }
    std::thread::id RemovalThread() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_removalThread;
    }

private:
    // Notifies under the lock: a waiter that sees the change may end the receiver at once.
    template <class Change>
    void Update(Change change) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        change();
        m_changed.notify_all();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Image> m_images;
    std::size_t m_imagesHandled = 0;
    int m_removals = 0;
    int m_removalsHandled = 0;
    std::thread::id m_removalThread;
};

}  // namespace OrvSdkTest
