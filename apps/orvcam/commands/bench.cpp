// orvcam bench: frames per second and CPU time per frame through the image callback, for a
// while of continuous grabbing; nothing is written.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cameraaccess.h"
#include "camerasetup.h"
#include "commands/commands.h"
#include "errors.h"
#include "grabsession.h"
#include "interruption.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "progressbar.h"
#include "reconnectinggrab.h"
#include "secondsoption.h"
#include "textoutput.h"

namespace OrvCam {
namespace {

struct BenchOptions {
    CameraChoice camera;
    double seconds = 5;
    SetupOptions setup;
    bool json = false;
    ReconnectPolicy reconnect;
};

// With reconnection, the gaps too (an empty list when the camera stayed).
void PrintJson(const GrabReport& report, bool withGaps) {
    const GrabTotals& totals = report.totals;
    const double seconds = totals.seconds > 0 ? totals.seconds : 0;
    const auto images = static_cast<double>(totals.images);
    nlohmann::json document = {
        {"images", totals.images},
        {"failed", totals.failed},
        {"bytes", totals.bytes},
        {"seconds", seconds},
        {"framesPerSecond", seconds > 0 ? images / seconds : 0.0},
        {"megabytesPerSecond", seconds > 0 ? static_cast<double>(totals.bytes) / seconds / 1e6 : 0.0},
        {"cpuSeconds", totals.cpuSeconds}};
    if (totals.images > 0) document["cpuMillisecondsPerFrame"] = totals.cpuSeconds * 1e3 / images;
    if (!totals.firstFailure.empty()) document["firstFailure"] = totals.firstFailure;
    if (withGaps) {
        document["gaps"] = nlohmann::json::array();
        for (const Gap& gap : report.gaps) {
            document["gaps"].push_back({{"afterImage", gap.afterImage},
                                        {"seconds", gap.seconds},
                                        {"imagesLost", gap.imagesLost},
                                        {"returned", gap.returned}});
        }
    }
    std::puts(JsonText(document).c_str());
}

int RunBench(const BenchOptions& options) {
    PrepareCamera setup = MakeCameraSetup(options.setup);
    ChosenCamera chosen = DetectRequiredCamera(options.camera);
    RequireCameraSettings(*chosen.camera, options.setup);
    ReconnectingGrab grab(std::move(chosen), std::move(setup), options.reconnect);

    GrabPlan plan;
    plan.duration = std::chrono::duration<double>(options.seconds);
    CatchInterruptions();
    ProgressBar progress(0, plan.duration);
    const GrabReport report = grab.Run(plan, nullptr, progress);
    const GrabTotals& totals = report.totals;
    grab.Close();

    if (options.json) {
        PrintJson(report, options.reconnect.IsEnabled());
    } else {
        std::puts(SummaryLine(totals).c_str());
        if (totals.images > 0)
            std::printf("CPU time per frame: %.3f ms\n", totals.cpuSeconds * 1e3 / static_cast<double>(totals.images));
        for (std::size_t gap = 0; gap < report.gaps.size(); ++gap)
            std::puts(GapLine(gap + 1, report.gaps[gap]).c_str());
    }
    std::fflush(stdout);
    if (totals.end == GrabEnd::Interrupted) return kExitInterrupted;
    if (totals.end == GrabEnd::Removed) {
        if (!report.failure.empty())
            throw CommandFailed(report.failure + "; " + std::to_string(totals.images) + " images grabbed");
        throw CommandFailed("the camera was removed after " + std::to_string(totals.images) + " images");
    }
    if (totals.images == 0) throw CommandFailed("no image arrived");
    return kExitSuccess;
}

}  // namespace

Command AddBenchCommand(CLI::App& app) {
    CLI::App* parser =
        app.add_subcommand("bench", "Measure frames per second and CPU time per frame through the image callback");
    auto options = std::make_shared<BenchOptions>();
    AddCameraOptions(*parser, options->camera);
    parser->add_option("-t,--seconds", options->seconds, "How long to grab")
        ->check(SecondsValidator(false))
        ->default_str("5");
    AddSetupOptions(*parser, options->setup, "before measuring");
    parser->add_flag("--json", options->json, "Print the measurement as a JSON object for scripts");
    AddReconnectOption(*parser, options->reconnect);
    parser->footer(
        "Examples:\n"
        "  orvcam bench\n"
        "  orvcam bench \"Line Camera\" --seconds 10 --set PixelFormat=YUV422Packed\n"
        "  orvcam bench --emulate --seconds 2\n"
        "  orvcam bench --serial 21000001 --seconds 60 --reconnect\n"
        "The time, frames/s and CPU time count only while grabbing: the time the camera is away\n"
        "(--reconnect) is left out of them, and the run grabs for --seconds in all.");
    return {parser, [options] { return RunBench(*options); }};
}

}  // namespace OrvCam
