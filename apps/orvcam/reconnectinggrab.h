// A grab that can outlive removals of its camera (`--reconnect`): the removed camera is
// released, detected again by its serial number until a deadline, opened and prepared as the
// first time, and the grab goes on where it stopped. Shared by `grab` and `bench`; without
// reconnection a removal ends the grab as GrabEnd::Removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cameraaccess.h"
#include "grabsession.h"

class InstantCameraWrapperBase;

namespace CLI {
class App;
}

namespace OrvCam {

class ProgressBar;

struct ReconnectPolicy {
    double seconds = 0;        // how long each return may take; 0: a removal ends the grab
    double pollSeconds = 0.5;  // between detections: each one initialises the SDK anew

    bool IsEnabled() const { return seconds > 0; }
};

constexpr double kDefaultReconnectSeconds = 30;

// --reconnect[=SECONDS] on the command's parser.
void AddReconnectOption(CLI::App& parser, ReconnectPolicy& policy);

// Everything a camera needs after each open before it grabs (the settings); the first open
// and every reconnection run it.
using PrepareCamera = std::function<void(InstantCameraWrapperBase&)>;

// A time the camera was away.
struct Gap {
    std::uint64_t afterImage = 0;  // the number of the last image that succeeded before the removal
    // From that image's arrival to the arrival of the first result after the return (or to
    // giving up), as the images' own time stamps tell it.
    double seconds = 0;
    // The results after that image, up to the end of grabbing: they failed, cut by the removal
    // or arriving after its notice. Frames the camera took but never sent cannot be known, and
    // are not counted.
    std::uint64_t imagesLost = 0;
    bool returned = false;
};

struct GrabReport {
    GrabTotals totals;
    std::vector<Gap> gaps;
    std::string failure;  // why the camera was not waited for any more; empty when it was not given up
};

class ReconnectingGrab {
public:
    // Opens the chosen camera and prepares it; their failures leave as they come.
    ReconnectingGrab(ChosenCamera chosen, PrepareCamera prepare, ReconnectPolicy policy);
    // Closes the camera, ignoring a failure.
    ~ReconnectingGrab();
    ReconnectingGrab(const ReconnectingGrab&) = delete;
    ReconnectingGrab& operator=(const ReconnectingGrab&) = delete;

    // The open, prepared camera, before Run.
    InstantCameraWrapperBase& Camera() { return *m_camera; }

    // Grabs until the plan is done, going on after each return of the camera; ends
    // Interrupted on an interruption while waiting, Removed when the camera did not return.
    GrabReport Run(const GrabPlan& plan, const GrabSession::ImageHandler& handler, ProgressBar& progress);

    // Closes the camera when there is one; the library's exception when that fails.
    void Close();

private:
    enum class Return { Back, Interrupted, GaveUp };

    void Connect(std::unique_ptr<InstantCameraWrapperBase> camera);
    void Release() noexcept;
    Return AwaitReturn(std::string& reason);

    const std::string m_serial;
    const PrepareCamera m_prepare;
    const ReconnectPolicy m_policy;
    std::unique_ptr<InstantCameraWrapperBase> m_camera;
    std::unique_ptr<GrabSession> m_session;  // on m_camera: goes first
};

// "Gap 1: after image 3, 0.02 s, 0 images lost" (number counts from 1)
std::string GapLine(std::size_t number, const Gap& gap);

}  // namespace OrvCam
