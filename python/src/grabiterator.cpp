/*
 * Turns a running grab into a Python iterator. The constructor installs a queue at the camera and
 * starts grabbing; Next takes frames from that queue in short waits, and between them looks at
 * signals, the end of grabbing and the timeout. Close is the common way out, reached from Next,
 * the destructor or Python, and the done flag makes it act once.
 */
#include "grabiterator.h"

#include <utility>

#include "image.h"

namespace py = pybind11;

namespace OrvPython {
namespace {

// How often a waiting iterator looks at signals and at the end of grabbing.
constexpr std::chrono::milliseconds kWaitSlice{20};

}  // namespace

GrabIterator::GrabIterator(std::shared_ptr<CameraObject> camera, std::optional<std::uint64_t> count,
                           std::optional<double> timeoutSeconds, std::size_t queueSize)
    : m_camera(std::move(camera)), m_queue(std::make_shared<FrameQueue>(queueSize)), m_count(count) {
    if (timeoutSeconds) {
        // Written as a negation so that NaN, for which every comparison is false, is refused along
        // with negative numbers.
        if (!(*timeoutSeconds >= 0.0)) throw py::value_error("the timeout must be a number of seconds >= 0 or None");
        m_timeout = std::chrono::duration<double>(*timeoutSeconds);
    }
    // Installed before grabbing starts, so that the first image already finds the queue; a failed
    // start takes it out again.
    m_camera->InstallQueue(m_queue);
    try {
        m_camera->StartGrabbing(count);
    } catch (...) {
        m_camera->RemoveQueue(m_queue);
        m_done = true;
        throw;
    }
}

GrabIterator::~GrabIterator() {
    try {
        Close();
    } catch (py::error_already_set& error) {
        error.discard_as_unraisable("orvpylonwrapper3x: closing a grab iterator");
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
        PyErr_WriteUnraisable(nullptr);
    } catch (const Orvane::COrvException&) {
        // The camera refused to stop; its own destruction or close stops it.
    }
}

void GrabIterator::Close() {
    if (m_done) return;
    // Set before the calls that may throw: a stop that fails is not tried again by the destructor.
    m_done = true;
    m_camera->RemoveQueue(m_queue);
    // A camera released at interpreter exit has stopped already.
    if (!m_camera->IsReleased() && m_camera->IsGrabbing()) m_camera->StopGrabbing();
}

py::object GrabIterator::Next() {
    if (m_done) throw py::stop_iteration();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        HandedOutFrame frame;
        {
            const py::gil_scoped_release release;
            frame = m_queue->PopFor(kWaitSlice);
        }
        if (frame) {
            ++m_received;
            if (m_count && m_received >= *m_count) Close();
            return py::cast(Image(std::move(frame)));
        }
        if (PyErr_CheckSignals() != 0) {
            // Takes the pending error out of the interpreter, so that Close runs without one set;
            // it is thrown again afterwards.
            py::error_already_set interrupted;
            Close();
            throw interrupted;
        }
        // In this order: once grabbing has ended and no delivery runs, the queue holds
        // everything that will ever come.
        if (!m_camera->IsGrabbing() && !m_camera->IsDelivering() && m_queue->IsEmpty()) {
            Close();
            throw py::stop_iteration();
        }
        // Looked at only after an empty wait, and counted anew for each image: with 0.05 seconds
        // the waits end near 20, 40 and 60 ms, and the third raises TimeoutError.
        if (m_timeout && std::chrono::steady_clock::now() - start > *m_timeout) {
            Close();
            PyErr_SetString(PyExc_TimeoutError, "no image arrived within the timeout");
            throw py::error_already_set();
        }
    }
}

void BindGrabIterator(py::module_& module) {
    py::class_<GrabIterator>(module, "GrabIterator",
                             "Images of Camera.grab(), each keeping its own buffer; ends at the count or when "
                             "grabbing ends.")
        .def("__iter__", [](GrabIterator& self) -> GrabIterator& { return self; })
        .def("__next__", &GrabIterator::Next, "The next image (waits for it with the GIL released).")
        .def("close", &GrabIterator::Close, "Ends the iteration and stops grabbing if it still runs.");
}

}  // namespace OrvPython
