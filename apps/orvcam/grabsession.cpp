#include "grabsession.h"

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <exception>
#include <mutex>

#include "errors.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "progressbar.h"
#include "textoutput.h"

namespace OrvCam {

using Clock = std::chrono::steady_clock;

struct GrabSession::State {
    std::mutex mutex;
    std::condition_variable changed;
    ImageHandler handler;
    GrabTotals totals;
    bool removed = false;
    Clock::time_point lastImage{};

    void Fail(std::string text) {
        if (totals.firstFailure.empty()) totals.firstFailure = std::move(text);
    }
};

GrabSession::GrabSession(InstantCameraWrapperBase& camera) : m_camera(camera), m_state(std::make_shared<State>()) {
    m_camera.SetCameraDeviceRemovedCallback([state = m_state] {
        {
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->removed = true;
        }
        state->changed.notify_all();
    });
}

namespace {

// Stops grabbing on every way out of Run, and forgets the handler, whose captures may not
// live longer than the run.
class GrabbingScope {
public:
    GrabbingScope(InstantCameraWrapperBase& camera, std::mutex& mutex, GrabSession::ImageHandler& handler)
        : m_camera(camera), m_mutex(mutex), m_handler(handler) {}
    ~GrabbingScope() {
        try {
            if (m_camera.IsGrabbing()) m_camera.StopGrabbing();
        } catch (const Orvane::COrvException&) {
            // Already leaving with the failure that matters; the camera is closed next.
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_handler = nullptr;
    }
    GrabbingScope(const GrabbingScope&) = delete;
    GrabbingScope& operator=(const GrabbingScope&) = delete;

private:
    InstantCameraWrapperBase& m_camera;
    std::mutex& m_mutex;
    GrabSession::ImageHandler& m_handler;
};

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

GrabTotals GrabSession::Run(const GrabPlan& plan, ImageHandler handler, ProgressBar& progress) {
    State& state = *m_state;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.handler = std::move(handler);
        state.totals = GrabTotals{};
    }
    m_camera.SetImageGrabbedCallback([weak = std::weak_ptr<State>(m_state)](GrabResultWrapper& image) {
        const std::shared_ptr<State> shared = weak.lock();
        if (!shared) return;
        State& s = *shared;
        const bool succeeded = image.GrabSucceeded();
        const std::uint64_t size = succeeded ? image.GetImageSize() : 0;
        std::string description = succeeded ? std::string() : ToUtf8(image.GetErrorDescription());
        std::unique_lock<std::mutex> lock(s.mutex);
        const std::uint64_t number = ++s.totals.images;
        s.lastImage = Clock::now();
        if (succeeded) {
            s.totals.bytes += size;
            if (s.handler) {
                // The handler only copies; holding the lock keeps Run from dropping it meanwhile.
                try {
                    s.handler(number, image);
                } catch (const std::exception& error) {
                    s.Fail(error.what());
                }
            }
        } else {
            ++s.totals.failed;
            s.Fail(std::move(description));
        }
        lock.unlock();
        s.changed.notify_all();
    });

    const double cpuStart = CpuSeconds();
    const Clock::time_point start = Clock::now();
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.lastImage = start;
    }
    GrabbingScope scope(m_camera, state.mutex, state.handler);
    if (plan.count > 0)
        m_camera.StartGrabbing(plan.count);
    else
        m_camera.StartGrabbing();

    const auto idle = std::chrono::duration_cast<Clock::duration>(plan.idleTimeout);
    const auto end = start + std::chrono::duration_cast<Clock::duration>(plan.duration);
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;) {
        progress.Update(state.totals.images);
        if (plan.count > 0 && state.totals.images >= plan.count) {
            state.totals.end = GrabEnd::Complete;
            break;
        }
        if (state.removed) {
            state.totals.end = GrabEnd::Removed;
            break;
        }
        const Clock::time_point now = Clock::now();
        if (plan.count == 0 && now >= end) {
            state.totals.end = GrabEnd::TimeUp;
            break;
        }
        if (idle.count() > 0 && now - state.lastImage >= idle) {
            state.totals.end = GrabEnd::Idle;
            break;
        }
        // Wakes for every image, and at least ten times a second for the progress bar.
        Clock::time_point wake = now + std::chrono::milliseconds(100);
        if (plan.count == 0 && end < wake) wake = end;
        if (idle.count() > 0 && state.lastImage + idle < wake) wake = state.lastImage + idle;
        state.changed.wait_until(lock, wake);
    }
    lock.unlock();
    m_camera.StopGrabbing();
    progress.Finish();

    lock.lock();
    GrabTotals totals = state.totals;
    const Clock::time_point last = totals.images > 0 ? state.lastImage : Clock::now();
    lock.unlock();
    totals.seconds = std::chrono::duration<double>(last - start).count();
    totals.cpuSeconds = CpuSeconds() - cpuStart;
    return totals;
}

std::string SummaryLine(const GrabTotals& totals) {
    const double seconds = totals.seconds > 0 ? totals.seconds : 0;
    const double framesPerSecond = seconds > 0 ? static_cast<double>(totals.images) / seconds : 0;
    const double megabytesPerSecond = seconds > 0 ? static_cast<double>(totals.bytes) / seconds / 1e6 : 0;
    char line[160];
    std::snprintf(line, sizeof line, "Grabbed %llu images, %llu failed, %.1f frames/s, %.1f MB/s",
                  static_cast<unsigned long long>(totals.images), static_cast<unsigned long long>(totals.failed),
                  framesPerSecond, megabytesPerSecond);
    return line;
}

}  // namespace OrvCam
