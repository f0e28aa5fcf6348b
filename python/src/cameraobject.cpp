#include "cameraobject.h"

#include <Python.h>

#include <exception>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

namespace py = pybind11;

namespace OrvPython {
namespace {

// The camera whose notification the calling thread runs, if any.
thread_local const CameraObject* t_delivering = nullptr;

class DeliveryScope {
public:
    DeliveryScope(const CameraObject* camera, std::atomic<int>& deliveries)
        : m_outer(t_delivering), m_deliveries(deliveries) {
        t_delivering = camera;
        ++m_deliveries;
    }
    ~DeliveryScope() {
        --m_deliveries;
        t_delivering = m_outer;
    }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    const CameraObject* m_outer;
    std::atomic<int>& m_deliveries;
};

// Every camera alive, for the release at interpreter exit.
std::mutex g_camerasMutex;
std::set<CameraObject*> g_cameras;

bool InterpreterFinalizing() {
#if PY_VERSION_HEX >= 0x030D0000
    return Py_IsFinalizing() != 0;
#else
    return _Py_IsFinalizing() != 0;
#endif
}

// The GIL for a notification on an SDK thread. The thread's Python thread state is made at
// its first notification and kept until the thread ends: making one per image would cost
// more than the whole delivery.
class NotificationGil {
public:
    NotificationGil() {
        ThreadState& state = t_threadState;
        if (state.saved == nullptr) {
            state.gil = PyGILState_Ensure();
        } else {
            PyEval_RestoreThread(state.saved);
        }
        state.saved = nullptr;
    }
    ~NotificationGil() { t_threadState.saved = PyEval_SaveThread(); }
    NotificationGil(const NotificationGil&) = delete;
    NotificationGil& operator=(const NotificationGil&) = delete;

private:
    struct ThreadState {
        PyGILState_STATE gil{};
        PyThreadState* saved = nullptr;  // between notifications
        ~ThreadState() {
            // A finalizing interpreter no longer lets threads in; its states go with it.
            if (saved == nullptr || Py_IsInitialized() == 0 || InterpreterFinalizing()) return;
            PyEval_RestoreThread(saved);
            PyGILState_Release(gil);
        }
    };
    static thread_local ThreadState t_threadState;
};
thread_local NotificationGil::ThreadState NotificationGil::t_threadState;

// A Python exception from a callback is reported as threading reports one from a thread:
// printed with its traceback through sys.unraisablehook; grabbing goes on.
void ReportCallbackError(py::error_already_set& error, const char* callback) { error.discard_as_unraisable(callback); }

}  // namespace

std::shared_ptr<CameraObject> CameraObject::Create(std::unique_ptr<InstantCameraWrapperBase> camera) {
    std::shared_ptr<CameraObject> object(new CameraObject(std::move(camera)), &CameraObject::Destroy);
    const std::lock_guard<std::mutex> lock(g_camerasMutex);
    g_cameras.insert(object.get());
    return object;
}

CameraObject::CameraObject(std::unique_ptr<InstantCameraWrapperBase> camera) : m_camera(std::move(camera)) {
    // Set once, while the camera is closed and not grabbing, as the library asks; the Python
    // callbacks behind them may change at any time.
    m_camera->SetImageGrabbedCallback([this](GrabResultWrapper& result) { DeliverImage(result); });
    m_camera->SetCameraDeviceRemovedCallback([this] { DeliverRemoval(); });
}

// The last reference may go inside this camera's own notification (with the GIL), which the
// library's camera cannot be destroyed from, and the notification and later ones until grabbing
// ends still reach this object. So the object stays: the notifications stop reaching Python, the
// callbacks go now, and a thread of its own destroys the library's camera, which waits for the
// notification to return and joins the SDK threads, and then the object, which no SDK thread
// reaches any more.
void CameraObject::Destroy(CameraObject* object) {
    if (t_delivering != object) {
        delete object;
        return;
    }
    object->m_released = true;
    object->m_hasImageCallback = false;
    // Empty rather than None: the object goes without the GIL.
    object->m_onImage = py::object();
    object->m_onRemoved = py::object();
    object->m_spareImage = py::object();
    object->m_views.Clear();
    std::thread([object] {
        object->ReleaseCamera();
        delete object;
    }).detach();
}

CameraObject::~CameraObject() {
    {
        const std::lock_guard<std::mutex> lock(g_camerasMutex);
        g_cameras.erase(this);
    }
    std::unique_ptr<InstantCameraWrapperBase> camera = std::move(m_camera);
    if (!camera) return;
    CloseQueue();
    if (PyGILState_Check() == 0) {
        camera.reset();
        return;
    }
    const py::gil_scoped_release release;
    camera.reset();
}

void CameraObject::Release() {
    const py::gil_scoped_release release;
    ReleaseCamera();
}

void CameraObject::ReleaseCamera() {
    std::unique_ptr<InstantCameraWrapperBase> camera;
    {
        const std::unique_lock<std::shared_mutex> exclusive(m_lifetime);
        camera = std::move(m_camera);
        m_released = true;
    }
    CloseQueue();
    // Outside the lock: a callback that calls the camera meanwhile gets the error, while the
    // destruction waits for it.
    camera.reset();
}

void CameraObject::ReleaseAll() {
    std::vector<std::shared_ptr<CameraObject>> alive;
    {
        const std::lock_guard<std::mutex> lock(g_camerasMutex);
        for (CameraObject* camera : g_cameras) {
            if (auto held = camera->weak_from_this().lock()) alive.push_back(std::move(held));
        }
    }
    for (const auto& camera : alive) camera->Release();
}

InstantCameraWrapperBase& CameraObject::Camera() {
    if (!m_camera) throw std::runtime_error("the camera was released at interpreter exit");
    return *m_camera;
}

void CameraObject::SetOnImage(py::object callback) {
    m_hasImageCallback = !callback.is_none();
    m_onImage = std::move(callback);
}

void CameraObject::StartGrabbing(std::optional<std::uint64_t> count) {
    Run([count](InstantCameraWrapperBase& camera) {
        if (count) {
            camera.StartGrabbing(*count);
        } else {
            camera.StartGrabbing();
        }
    });
}

void CameraObject::StopGrabbing() {
    CloseQueue();
    Run([](InstantCameraWrapperBase& camera) { camera.StopGrabbing(); });
}

void CameraObject::Close() {
    CloseQueue();
    Run([](InstantCameraWrapperBase& camera) { camera.Close(); });
}

bool CameraObject::IsGrabbing() {
    return Run([](InstantCameraWrapperBase& camera) { return camera.IsGrabbing(); });
}

void CameraObject::InstallQueue(std::shared_ptr<FrameQueue> queue) {
    const std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue) throw std::runtime_error("the camera is already delivering to a grab iterator");
    m_queue = std::move(queue);
}

// A grab thread waiting for room in the queue would never let a stop or close join it.
void CameraObject::CloseQueue() {
    const std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue) m_queue->Close();
}

void CameraObject::RemoveQueue(const std::shared_ptr<FrameQueue>& queue) {
    queue->Close();
    const std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue == queue) m_queue.reset();
}

// Grab thread.
void CameraObject::DeliverImage(GrabResultWrapper& result) {
    const DeliveryScope scope(this, m_deliveries);
    // Read before the image goes to the grab iterator: a callback set once the iterator has
    // its last image would get that image again.
    const bool toCallback = m_hasImageCallback.load();
    std::shared_ptr<FrameQueue> queue;
    {
        const std::lock_guard<std::mutex> lock(m_queueMutex);
        queue = m_queue;
    }
    if (queue) {
        // The image's own buffer, kept without the GIL.
        std::unique_ptr<Frame> frame = queue->TakeEmpty();
        try {
            frame->succeeded = result.GrabSucceeded();
            if (!frame->succeeded) frame->errorDescription = result.GetErrorDescription();
            frame->facts = Orvane::GetImageFacts(result);
            if (result.GetBuffer() != nullptr) {
                frame->buffer = result.GetSharedBuffer();
                frame->size = frame->facts.payloadSize;
            }
        } catch (const Orvane::COrvException& error) {
            frame->succeeded = false;
            frame->buffer.reset();
            frame->size = 0;
            frame->errorDescription = error.GetMessage().empty() ? error.GetDescription() : error.GetMessage();
        }
        queue->Push(std::move(frame));
    }
    if (!toCallback || m_released.load() || InterpreterFinalizing()) return;
    const NotificationGil gil;
    // Keeps this object through the callback: the callback may drop the last reference, which
    // then goes here (Destroy).
    const std::shared_ptr<CameraObject> self = weak_from_this().lock();
    if (!self) return;
    CallPython(result);
}

// Grab thread, with the GIL.
void CameraObject::CallPython(GrabResultWrapper& result) {
    const py::object callback = m_onImage;
    if (callback.is_none()) return;
    try {
        // The last image's object when nobody kept it: lent again, it spares the making and
        // the freeing of a Python object per image.
        py::object image = std::move(m_spareImage);
        Image* lent = m_spare;
        if (image) {
            lent->Lend(result, m_views);
        } else {
            image = py::cast(Image(result, m_views));
            lent = &image.cast<Image&>();
        }
        // Without the argument tuple that a call through pybind11 makes.
        const py::object returned = py::reinterpret_steal<py::object>(PyObject_CallOneArg(callback.ptr(), image.ptr()));
        if (!returned) {
            py::error_already_set error;
            ReportCallbackError(error, "orvpylonwrapper3x: the image callback");
        }
        lent->Release();
        if (image.ref_count() == 1 && !m_released.load()) {
            m_spareImage = std::move(image);
            m_spare = lent;
        }
    } catch (py::error_already_set& error) {
        ReportCallbackError(error, "orvpylonwrapper3x: the image delivery");
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
        PyErr_WriteUnraisable(nullptr);
    } catch (const Orvane::COrvException& error) {
        const py::str text = py::cast(error.GetMessage().empty() ? error.GetDescription() : error.GetMessage());
        PyErr_SetObject(PyExc_RuntimeError, text.ptr());
        PyErr_WriteUnraisable(nullptr);
    }
}

// A thread of the SDK.
void CameraObject::DeliverRemoval() {
    const DeliveryScope scope(this, m_deliveries);
    if (m_released.load() || InterpreterFinalizing()) return;
    const NotificationGil gil;
    const std::shared_ptr<CameraObject> self = weak_from_this().lock();
    if (!self) return;
    const py::object callback = m_onRemoved;
    if (callback.is_none()) return;
    try {
        callback();
    } catch (py::error_already_set& error) {
        ReportCallbackError(error, "orvpylonwrapper3x: the removal callback");
    }
}

}  // namespace OrvPython
