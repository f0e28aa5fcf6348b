// One run of grabbing through the camera's image callback: counts what arrives, waits on the
// calling thread for the end (the count reached, the time up, the camera removed, or no image
// for too long) and measures frames, bytes and CPU time. Shared by `grab` and `bench`.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GrabResultWrapper;
class InstantCameraWrapperBase;

namespace OrvCam {

class ProgressBar;

struct GrabPlan {
    std::uint64_t count = 0;  // images to grab; 0: grab continuously for `duration`
    std::chrono::duration<double> duration{};
    std::chrono::duration<double> idleTimeout{};  // 0: wait as long as it takes
};

enum class GrabEnd { Complete, TimeUp, Removed, Idle, Interrupted };

using GrabClock = std::chrono::steady_clock;

struct GrabTotals {
    std::uint64_t images = 0;  // every result delivered, failed ones included
    std::uint64_t failed = 0;  // failed grabs, and images whose reading failed in the callback
    // Of `failed`: the results a removal took, those that failed after the last image that
    // succeeded before it (cut by the removal or arriving after its notice).
    std::uint64_t lostToRemovals = 0;
    std::uint64_t bytes = 0;  // of the images that succeeded
    double seconds = 0;       // from the start to the last image (of each run, summed)
    double cpuSeconds = 0;    // of the whole process over the run (each run, summed)
    GrabEnd end = GrabEnd::Complete;
    // The first description of a failed grab, or of a failure of the handler, of those not
    // lost to a removal.
    std::string firstFailure;
    // Of the last run, for the gaps around a removal: when its first result arrived (none when
    // nothing did), and its last image that succeeded (its start when none did).
    std::optional<GrabClock::time_point> firstArrival;
    GrabClock::time_point lastSucceeded{};
};

class GrabSession {
public:
    // On the grab thread, for every image that succeeded; number counts from 1. It must be quick
    // and not wait: the image being delivered holds the session's lock.
    using ImageHandler = std::function<void(std::uint64_t number, GrabResultWrapper& image)>;

    // Installs the removal callback, which the camera takes only while closed.
    explicit GrabSession(InstantCameraWrapperBase& camera);

    // The camera must be open. Stops grabbing before it returns, however it ends; an
    // interruption (interruption.h) ends it as GrabEnd::Interrupted. A run goes on from
    // `earlier` (the totals of runs on a camera that was removed meanwhile): its counts, image
    // numbers, seconds and CPU time continue, and the plan's count and duration include them.
    // A run that ends GrabEnd::Removed counts the results after its last image that succeeded
    // as lost to the removal.
    GrabTotals Run(const GrabPlan& plan, ImageHandler handler, ProgressBar& progress, const GrabTotals& earlier = {});

private:
    struct State;
    InstantCameraWrapperBase& m_camera;
    std::shared_ptr<State> m_state;  // shared with the callbacks, which may outlive this object
};

// "Grabbed 5 images, 0 failed, 96.2 frames/s, 126.1 MB/s"
std::string SummaryLine(const GrabTotals& totals);

}  // namespace OrvCam
