// The event bridge's two notifications, and the callbacks' lifetime across a camera object
// destroyed from inside one of them.
#include "com/orvpylonwrapperbase/pyloneventhandler.h"

#include <utility>

#include "com/orvpylonwrapperbase/grabresultwrapperimplementation.h"

namespace Orvane::Cameras {

namespace {

// A callback running on this thread; the chain is innermost first. What a camera object
// destroyed meanwhile hands over goes when the call returns, the removal callback first.
struct RunningCallback {
    const PylonEventHandler* handler;
    RunningCallback* outer;
    std::unique_ptr<ImageGrabbedCallback> imageGrabbedCallback;
    std::unique_ptr<CameraDeviceRemovedCallback> cameraDeviceRemovedCallback;
};

thread_local RunningCallback* t_runningCallbacks = nullptr;

// Calls a callback of the handler; nothing of the handler is touched once it has returned.
template <typename Callback, typename... Arguments>
void CallOf(const PylonEventHandler* handler, const Callback& callback, Arguments&... arguments) {
    RunningCallback running{handler, t_runningCallbacks, nullptr, nullptr};
    t_runningCallbacks = &running;
    // Also when the callback throws.
    struct Leave {
        RunningCallback& running;
        ~Leave() { t_runningCallbacks = running.outer; }
    } const leave{running};
    callback(arguments...);
}

}  // namespace

PylonEventHandler::PylonEventHandler()
    : m_imageGrabbedCallback(std::make_unique<ImageGrabbedCallback>()),
      m_cameraDeviceRemovedCallback(std::make_unique<CameraDeviceRemovedCallback>()) {}

PylonEventHandler::~PylonEventHandler() {
    // The outermost call of this object's callbacks on this thread ends last.
    RunningCallback* owner = nullptr;
    for (RunningCallback* running = t_runningCallbacks; running; running = running->outer) {
        if (running->handler == this) owner = running;
    }
    if (!owner) return;
    owner->imageGrabbedCallback = std::move(m_imageGrabbedCallback);
    owner->cameraDeviceRemovedCallback = std::move(m_cameraDeviceRemovedCallback);
}

void PylonEventHandler::OnImageGrabbed(Pylon::CInstantCamera& /*camera*/, const Pylon::CGrabResultPtr& grabResult) {
    // On the stack: an image costs no allocation and no copy.
    GrabResultWrapperImplementation result(grabResult);
    if (!*m_imageGrabbedCallback) return;
    CallOf(this, *m_imageGrabbedCallback, static_cast<GrabResultWrapper&>(result));
}

void PylonEventHandler::OnCameraDeviceRemoved(Pylon::CInstantCamera& /*camera*/) {
    if (!*m_cameraDeviceRemovedCallback) return;
    CallOf(this, *m_cameraDeviceRemovedCallback);
}

}  // namespace Orvane::Cameras
