// for image in camera.grab(count, timeout): grabbing through a bounded queue of images that
// keep their own buffers. The iterator starts grabbing when it is made and stops it when it ends early
// (close, a timeout, KeyboardInterrupt, its destruction).
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "cameraobject.h"
#include "framequeue.h"

namespace OrvPython {

class GrabIterator {
public:
    GrabIterator(std::shared_ptr<CameraObject> camera, std::optional<std::uint64_t> count,
                 std::optional<double> timeoutSeconds, std::size_t queueSize);
    ~GrabIterator();
    GrabIterator(const GrabIterator&) = delete;
    GrabIterator& operator=(const GrabIterator&) = delete;

    // The next image; StopIteration at the count or when grabbing ended, TimeoutError when
    // none came within the timeout, KeyboardInterrupt (and the other signals' exceptions)
    // as they arrive. Each of these but StopIteration at the count stops grabbing first.
    pybind11::object Next();
    void Close();

private:
    std::shared_ptr<CameraObject> m_camera;
    std::shared_ptr<FrameQueue> m_queue;
    std::optional<std::uint64_t> m_count;
    std::optional<std::chrono::duration<double>> m_timeout;
    std::uint64_t m_received = 0;
    bool m_done = false;
};

void BindGrabIterator(pybind11::module_& module);

}  // namespace OrvPython
