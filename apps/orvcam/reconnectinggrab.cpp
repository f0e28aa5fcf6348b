#include "reconnectinggrab.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

#include <CLI/CLI.hpp>

#include "errors.h"
#include "interruption.h"
#include "orvpylonwrapper3x/orvdevicelist.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "secondsoption.h"

namespace OrvCam {
namespace {

using Clock = GrabClock;

// An interruption is noticed within this while waiting.
constexpr std::chrono::milliseconds kInterruptionCheck{50};

using Seconds = std::chrono::duration<double>;

double SecondsSince(Clock::time_point start) { return Seconds(Clock::now() - start).count(); }

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Sleeps until `until`, waking early for an interruption; false when interrupted.
bool SleepUntil(Clock::time_point until) {
    while (!WasInterrupted()) {
        const Clock::time_point now = Clock::now();
        if (now >= until) return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(until - now, kInterruptionCheck));
    }
    return false;
}

}  // namespace

void AddReconnectOption(CLI::App& parser, ReconnectPolicy& policy) {
    // A flag with an optional "=SECONDS", so that a following NAME is never taken for its value.
    // CLI11 would count a numeric flag's value; the checked text is converted here instead.
    const std::string description = "When the camera is removed, wait up to SECONDS (default " +
                                    Number(kDefaultReconnectSeconds) +
                                    ") for it to return (by its serial number), set it up again and go on";
    parser.add_flag("--reconnect{" + Number(kDefaultReconnectSeconds) + "}", description)
        ->option_text("[=SECONDS]")
        ->check(SecondsValidator(false))
        ->each([&policy](const std::string& seconds) { policy.seconds = std::strtod(seconds.c_str(), nullptr); });
}

ReconnectingGrab::ReconnectingGrab(ChosenCamera chosen, PrepareCamera prepare, ReconnectPolicy policy)
    : m_serial(chosen.device.serialNumber), m_prepare(std::move(prepare)), m_policy(policy) {
    Connect(std::move(chosen.camera));
}

ReconnectingGrab::~ReconnectingGrab() { Release(); }

void ReconnectingGrab::Connect(std::unique_ptr<InstantCameraWrapperBase> camera) {
    m_camera = std::move(camera);
    // The session installs the removal callback, which the camera takes only while closed.
    m_session = std::make_unique<GrabSession>(*m_camera);
    m_camera->Open();
    if (m_prepare) m_prepare(*m_camera);
}

void ReconnectingGrab::Close() {
    if (m_camera && m_camera->IsOpen()) m_camera->Close();
}

void ReconnectingGrab::Release() noexcept {
    try {
        Close();
    } catch (const Orvane::COrvException&) {
        // A removed camera may refuse to close; the camera object is released all the same.
    }
    m_session.reset();
    m_camera.reset();
}

ReconnectingGrab::Return ReconnectingGrab::AwaitReturn(std::string& reason) {
    // Released first: when no camera object is left, the SDK terminates, and the next
    // detection sees the devices as they are now.
    Release();
    if (m_serial.empty()) {
        reason = "the camera reports no serial number to detect it by again";
        return Return::GaveUp;
    }
    const Clock::time_point deadline = Clock::now() + ClockDuration(std::chrono::duration<double>(m_policy.seconds));
    const Clock::duration poll = ClockDuration(std::chrono::duration<double>(m_policy.pollSeconds));
    std::string lastError;
    for (;;) {
        if (WasInterrupted()) return Return::Interrupted;
        const Clock::time_point attempt = Clock::now();
        try {
            if (std::unique_ptr<InstantCameraWrapperBase> camera = Orvane::DetectCameraBySerialNumber(m_serial)) {
                Connect(std::move(camera));
                return Return::Back;
            }
        } catch (const Orvane::COrvException& error) {
            // A camera that is coming back may not be ready yet: tried again until the deadline.
            lastError = DescribeException(error);
            Release();
        }
        if (Clock::now() >= deadline) break;
        if (!SleepUntil(std::min(attempt + poll, deadline))) return Return::Interrupted;
    }
    reason =
        "the camera with the serial number '" + m_serial + "' did not return within " + Number(m_policy.seconds) + " s";
    if (!lastError.empty()) reason += " (last attempt: " + lastError + ")";
    return Return::GaveUp;
}

GrabReport ReconnectingGrab::Run(const GrabPlan& plan, const GrabSession::ImageHandler& handler,
                                 ProgressBar& progress) {
    GrabReport report;
    // The gap of the camera that returned lasts until the first result after it.
    std::optional<Clock::time_point> openGapStart;
    for (;;) {
        const std::uint64_t lostBefore = report.totals.lostToRemovals;
        report.totals = m_session->Run(plan, handler, progress, report.totals);
        if (openGapStart) {
            const Clock::time_point end = report.totals.firstArrival.value_or(Clock::now());
            report.gaps.back().seconds = Seconds(end - *openGapStart).count();
            openGapStart.reset();
        }
        if (report.totals.end != GrabEnd::Removed || !m_policy.IsEnabled()) return report;

        const Clock::time_point gapStart = report.totals.lastSucceeded;
        Gap gap;
        gap.imagesLost = report.totals.lostToRemovals - lostBefore;
        gap.afterImage = report.totals.images - gap.imagesLost;
        std::fprintf(stderr, "orvcam: the camera was removed after image %llu; waiting up to %s s for it to return\n",
                     static_cast<unsigned long long>(gap.afterImage), Number(m_policy.seconds).c_str());
        const Return outcome = AwaitReturn(report.failure);
        gap.seconds = SecondsSince(gapStart);
        gap.returned = outcome == Return::Back;
        report.gaps.push_back(gap);
        switch (outcome) {
        case Return::Back:
            std::fprintf(stderr, "orvcam: the camera is back after %.2f s\n", gap.seconds);
            openGapStart = gapStart;
            break;
        case Return::Interrupted:
            report.totals.end = GrabEnd::Interrupted;
            return report;
        case Return::GaveUp:
            return report;
        }
    }
}

std::string GapLine(std::size_t number, const Gap& gap) {
    char line[160];
    std::snprintf(line, sizeof line, "Gap %zu: after image %llu, %.2f s, %llu images lost%s", number,
                  static_cast<unsigned long long>(gap.afterImage), gap.seconds,
                  static_cast<unsigned long long>(gap.imagesLost), gap.returned ? "" : ", the camera did not return");
    return line;
}

}  // namespace OrvCam
