#include "grabsession.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "errors.h"
#include "interruption.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "progressbar.h"
#include "secondsoption.h"
#include "textoutput.h"

namespace OrvCam {

using Clock = GrabClock;

namespace {

// The five ways a run ends, in the order they are checked: the count reached, the user's
// interruption, the camera removed, the time up (continuous grabbing), no image for the idle
// timeout. The time of earlier runs counts against the duration.
class EndRule {
public:
    EndRule(const GrabPlan& plan, Clock::time_point start, double earlierSeconds)
        : m_count(plan.count),
          m_idle(ClockDuration(plan.idleTimeout)),
          m_end(start + ClockDuration(std::max(plan.duration - std::chrono::duration<double>(earlierSeconds),
                                               std::chrono::duration<double>::zero()))) {}

    std::optional<GrabEnd> Reached(std::uint64_t images, bool removed, Clock::time_point lastImage,
                                   Clock::time_point now) const {
        if (m_count > 0 && images >= m_count) return GrabEnd::Complete;
        if (WasInterrupted()) return GrabEnd::Interrupted;
        if (removed) return GrabEnd::Removed;
        if (m_count == 0 && now >= m_end) return GrabEnd::TimeUp;
        if (HasIdleTimeout() && now - lastImage >= m_idle) return GrabEnd::Idle;
        return std::nullopt;
    }

    // When to look again without news: at the next deadline, and at least ten times a second
    // for the progress bar and an interruption.
    Clock::time_point NextCheck(Clock::time_point lastImage, Clock::time_point now) const {
        Clock::time_point wake = now + std::chrono::milliseconds(100);
        if (m_count == 0 && m_end < wake) wake = m_end;
        if (HasIdleTimeout() && lastImage + m_idle < wake) wake = lastImage + m_idle;
        return wake;
    }

private:
    bool HasIdleTimeout() const { return m_idle.count() > 0; }

    std::uint64_t m_count;
    Clock::duration m_idle;
    Clock::time_point m_end;
};

}  // namespace

struct GrabSession::State {
    std::mutex mutex;
    std::condition_variable changed;
    ImageHandler handler;
    GrabTotals totals;
    bool removed = false;
    Clock::time_point lastImage{};
    // The results since the run's last image that succeeded, all failed: a removal takes them.
    std::uint64_t failedSinceSuccess = 0;
    std::string failureSinceSuccess;  // the first one's description

    // A new run with its handler, counting on from the earlier runs.
    void Begin(ImageHandler runHandler, const GrabTotals& earlier) {
        const std::lock_guard<std::mutex> lock(mutex);
        handler = std::move(runHandler);
        totals = earlier;
        totals.end = GrabEnd::Complete;
        totals.firstArrival.reset();
        failedSinceSuccess = 0;
        failureSinceSuccess.clear();
    }

    // The run's start, which also counts as its last image for the idle timeout and as its
    // last success until an image succeeds.
    Clock::time_point StartClock() {
        const Clock::time_point start = Clock::now();
        const std::lock_guard<std::mutex> lock(mutex);
        lastImage = start;
        totals.lastSucceeded = start;
        return start;
    }

    // On the grab thread: counts the image and hands a good one to the handler. A failure
    // while reading the result is a failed image with its message: nothing leaves the
    // callback, so the grab goes on and the image is counted.
    void Record(GrabResultWrapper& image) {
        bool succeeded = false;
        std::uint64_t size = 0;
        std::string description;
        try {
            succeeded = image.GrabSucceeded();
            if (succeeded)
                size = image.GetImageSize();
            else
                description = ToUtf8(image.GetErrorDescription());
        } catch (const Orvane::COrvException& error) {
            succeeded = false;
            description = DescribeException(error);
        } catch (const std::exception& error) {
            succeeded = false;
            description = error.what();
        }
        {
            const std::lock_guard<std::mutex> lock(mutex);
            const std::uint64_t number = ++totals.images;
            lastImage = Clock::now();
            if (!totals.firstArrival) totals.firstArrival = lastImage;
            if (succeeded) {
                description = Hand(number, image);
                succeeded = description.empty();
            }
            if (succeeded) {
                totals.bytes += size;
                totals.lastSucceeded = lastImage;
                // No removal took the failures before this image: they are the camera's own.
                KeepFailures();
            } else {
                ++totals.failed;
                if (failedSinceSuccess++ == 0) failureSinceSuccess = std::move(description);
            }
        }
        changed.notify_all();
    }

    // On the calling thread, until the rule says the run is over; the progress bar follows
    // every image.
    void WaitForEnd(const EndRule& rule, ProgressBar& progress) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            progress.Update(totals.images, totals.failed);
            const Clock::time_point now = Clock::now();
            if (const std::optional<GrabEnd> end = rule.Reached(totals.images, removed, lastImage, now)) {
                totals.end = *end;
                return;
            }
            changed.wait_until(lock, rule.NextCheck(lastImage, now));
        }
    }

    // The totals with the time of the run that started at start, up to its last image; a
    // removal takes the failures since the last success.
    GrabTotals Result(Clock::time_point start, std::uint64_t imagesBefore) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (totals.end == GrabEnd::Removed) {
            totals.lostToRemovals += failedSinceSuccess;
            failedSinceSuccess = 0;
            failureSinceSuccess.clear();
        } else {
            KeepFailures();
        }
        GrabTotals result = totals;
        const Clock::time_point last = totals.images > imagesBefore ? lastImage : Clock::now();
        result.seconds += std::chrono::duration<double>(last - start).count();
        return result;
    }

private:
    // With the lock held, which keeps Run from dropping the handler meanwhile; the handler
    // only copies. The text of its failure, empty when it succeeded.
    std::string Hand(std::uint64_t number, GrabResultWrapper& image) {
        if (!handler) return {};
        try {
            handler(number, image);
            return {};
        } catch (const Orvane::COrvException& error) {
            return DescribeException(error);
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    // The failures since the last success count as the camera's own, with their description.
    void KeepFailures() {
        if (totals.firstFailure.empty()) totals.firstFailure = std::move(failureSinceSuccess);
        failureSinceSuccess.clear();
        failedSinceSuccess = 0;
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

// A counted grab ends in the camera after count images; 0 grabs until stopped.
void StartGrabbing(InstantCameraWrapperBase& camera, std::uint64_t count) {
    if (count > 0)
        camera.StartGrabbing(count);
    else
        camera.StartGrabbing();
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

GrabTotals GrabSession::Run(const GrabPlan& plan, ImageHandler handler, ProgressBar& progress,
                            const GrabTotals& earlier) {
    if (plan.count > 0 && earlier.images >= plan.count) {
        // The last images arrived as the camera was removed: nothing is left to grab.
        GrabTotals done = earlier;
        done.end = GrabEnd::Complete;
        done.firstArrival.reset();
        return done;
    }
    State& state = *m_state;
    state.Begin(std::move(handler), earlier);
    m_camera.SetImageGrabbedCallback([weak = std::weak_ptr<State>(m_state)](GrabResultWrapper& image) {
        if (const std::shared_ptr<State> shared = weak.lock()) shared->Record(image);
    });

    const double cpuStart = CpuSeconds();
    const Clock::time_point start = state.StartClock();
    const GrabbingScope scope(m_camera, state.mutex, state.handler);
    StartGrabbing(m_camera, plan.count > 0 ? plan.count - earlier.images : 0);
    state.WaitForEnd(EndRule(plan, start, earlier.seconds), progress);
    m_camera.StopGrabbing();
    progress.Finish();

    GrabTotals totals = state.Result(start, earlier.images);
    totals.cpuSeconds += CpuSeconds() - cpuStart;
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
