// The camera as the Python module holds it: the library's camera object, the Python callbacks
// and the grab iterator's queue, and the rules that keep them safe across threads.
//
// Threads and the GIL. Every call into the camera that can wait runs with the GIL released
// (a callback waiting for the GIL would otherwise deadlock a StopGrabbing or Close that joins
// its thread). The image and removal notifications come on SDK threads and take the GIL for
// the Python callback only. Calls that can wait for a notification (start, stop, open, close)
// hold no lock of the module's, so a callback may call the camera too (stop_grabbing from
// inside the callback returns at once: the SDK only ends grabbing there); the feature calls
// take the camera's feature lock, which keeps the library's one-thread-at-a-time rule.
//
// Lifetime. The library's camera is destroyed with the GIL released, before the callbacks:
// its destruction stops grabbing and joins the SDK threads. A camera whose last reference goes
// inside its own notification lives on until a thread of its own has done that (Destroy), as
// the SDK threads still reach it until then. Parameter objects, the device
// information and iterators hold the CameraObject, so none of them outlives it. At
// interpreter exit every camera still alive is released first (stopped and closed), so no SDK
// thread waits for an interpreter that is gone.
#pragma once

#include <pybind11/pybind11.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include <orvpylonwrapper3x/orvpylonwrapper3x.h>

#include "framequeue.h"
#include "image.h"

namespace OrvPython {

class CameraObject : public std::enable_shared_from_this<CameraObject> {
public:
    static std::shared_ptr<CameraObject> Create(std::unique_ptr<InstantCameraWrapperBase> camera);
    ~CameraObject();
    CameraObject(const CameraObject&) = delete;
    CameraObject& operator=(const CameraObject&) = delete;

    // Runs call(camera) with the GIL released; raises RuntimeError once the camera is released.
    template <typename Call>
    auto Run(Call&& call) {
        const pybind11::gil_scoped_release release;
        const std::shared_lock<std::shared_mutex> alive(m_lifetime);
        return call(Camera());
    }
    // The same under the feature lock, for the parameter objects and the device information.
    template <typename Call>
    auto RunFeature(Call&& call) {
        const pybind11::gil_scoped_release release;
        const std::shared_lock<std::shared_mutex> alive(m_lifetime);
        const std::lock_guard<std::mutex> feature(m_featureMutex);
        return call(Camera());
    }

    void StartGrabbing(std::optional<std::uint64_t> count);
    // Both end the grab iterator's deliveries first.
    void StopGrabbing();
    void Close();
    bool IsGrabbing();

    const pybind11::object& GetOnImage() const { return m_onImage; }
    void SetOnImage(pybind11::object callback);
    const pybind11::object& GetOnRemoved() const { return m_onRemoved; }
    void SetOnRemoved(pybind11::object callback) { m_onRemoved = std::move(callback); }

    // The grab iterator's queue: each image's kept buffer goes into it while it is installed.
    void InstallQueue(std::shared_ptr<FrameQueue> queue);
    void RemoveQueue(const std::shared_ptr<FrameQueue>& queue);
    // Whether an image notification runs at the moment.
    bool IsDelivering() const { return m_deliveries.load() != 0; }

    // Stops and destroys the library's camera (interpreter exit); later calls raise.
    void Release();
    bool IsReleased() const { return m_released.load(); }
    // Releases every camera still alive.
    static void ReleaseAll();

private:
    explicit CameraObject(std::unique_ptr<InstantCameraWrapperBase> camera);
    // The deleter of every reference: deletes at once, or later from inside a notification.
    static void Destroy(CameraObject* object);
    // Release without the GIL.
    void ReleaseCamera();
    InstantCameraWrapperBase& Camera();
    void CloseQueue();
    void DeliverImage(GrabResultWrapper& result);
    void DeliverRemoval();
    void CallPython(GrabResultWrapper& result);

    std::unique_ptr<InstantCameraWrapperBase> m_camera;
    // Shared by every call, exclusive for Release.
    std::shared_mutex m_lifetime;
    std::mutex m_featureMutex;

    // Read and written with the GIL held.
    pybind11::object m_onImage = pybind11::none();
    pybind11::object m_onRemoved = pybind11::none();
    // The image object of the last callback, which nobody kept, and its Image.
    pybind11::object m_spareImage;
    Image* m_spare = nullptr;
    BufferViews m_views;
    std::atomic<bool> m_hasImageCallback{false};
    std::atomic<bool> m_released{false};

    std::mutex m_queueMutex;
    std::shared_ptr<FrameQueue> m_queue;
    std::atomic<int> m_deliveries{0};
};

}  // namespace OrvPython
