// orvcam grab: applies settings, grabs a number of images through the image callback, writes
// them when asked (on the writer thread of ImageQueue) and prints a summary line.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "cameraaccess.h"
#include "commands/commands.h"
#include "errors.h"
#include "featuretable.h"
#include "grabsession.h"
#include "imagequeue.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "progressbar.h"

namespace OrvCam {
namespace {

struct GrabOptions {
    CameraChoice camera;
    std::uint64_t count = 0;
    std::string out;
    std::string format = "png";
    std::vector<std::string> settings;
    double timeout = 10;
};

// What the files need and the grab result cannot tell: read from the parameter objects before
// grabbing. A pixel format outside the library's vocabulary cannot be read; the image size
// decides then.
ImageLayout ReadLayout(InstantCameraWrapperBase& camera) {
    ImageLayout layout;
    layout.width = static_cast<std::uint32_t>(camera.GetWidth().GetValue());
    layout.height = static_cast<std::uint32_t>(camera.GetHeight().GetValue());
    try {
        layout.pixels = camera.GetPixelFormat().GetValue() == PixelFormat_YUV422Packed ? PixelLayout::YUV422Packed
                                                                                       : PixelLayout::Mono8;
    } catch (const Orvane::COrvException&) {
        layout.pixels = PixelLayout::FromImageSize;
    }
    return layout;
}

// The option's check let only these names through (in any case).
ImageFormat FormatNamed(const std::string& name) {
    if (name == "pgm") return ImageFormat::Pgm;
    if (name == "raw") return ImageFormat::Raw;
    return ImageFormat::Png;
}

std::filesystem::path PrepareFolder(const std::string& out) {
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error || !std::filesystem::is_directory(out))
        throw CommandFailed("cannot create the folder " + out + (error ? ": " + error.message() : ""));
    return out;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Why a grab that printed its summary still failed; nothing when it did not.
std::optional<std::string> FailureOf(const GrabTotals& totals, std::uint64_t count, double timeout) {
    switch (totals.end) {
    case GrabEnd::Removed:
        return "the camera was removed after " + std::to_string(totals.images) + " of " + std::to_string(count) +
               " images";
    case GrabEnd::Idle:
        return "no image arrived for " + Seconds(timeout) + " s (" + std::to_string(totals.images) + " of " +
               std::to_string(count) + " images); see --timeout";
    case GrabEnd::Complete:
    case GrabEnd::TimeUp:
        break;
    }
    if (totals.failed > 0)
        return std::to_string(totals.failed) + " of " + std::to_string(totals.images) +
               " grabs failed: " + totals.firstFailure;
    if (!totals.firstFailure.empty()) return totals.firstFailure;
    return std::nullopt;
}

int RunGrab(const GrabOptions& options) {
    // Usage errors before the camera is touched.
    const std::vector<Setting> settings = ParseSettings(options.settings);
    const std::optional<std::filesystem::path> folder =
        options.out.empty() ? std::nullopt : std::optional(PrepareFolder(options.out));

    const ChosenCamera chosen = DetectRequiredCamera(options.camera);
    InstantCameraWrapperBase* camera = chosen.camera.get();
    GrabSession session(*camera);
    camera->Open();
    ApplySettings(*camera, settings);

    std::unique_ptr<ImageQueue> queue;
    if (folder) queue = std::make_unique<ImageQueue>(*folder, FormatNamed(options.format), ReadLayout(*camera));
    GrabSession::ImageHandler handler;
    if (queue) {
        handler = [&queue](std::uint64_t number, GrabResultWrapper& image) {
            queue->Push(number, image.GetBuffer(), static_cast<std::size_t>(image.GetImageSize()));
        };
    }

    GrabPlan plan;
    plan.count = options.count;
    plan.idleTimeout = std::chrono::duration<double>(options.timeout);
    ProgressBar progress(options.count);
    const GrabTotals totals = session.Run(plan, handler, progress);
    camera->Close();
    std::puts(SummaryLine(totals).c_str());
    std::fflush(stdout);

    if (queue) queue->Finish();
    if (const std::optional<std::string> failure = FailureOf(totals, options.count, options.timeout))
        throw CommandFailed(*failure);
    return kExitSuccess;
}

}  // namespace

Command AddGrabCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand("grab", "Grab images, optionally write them to files, and print a summary");
    auto options = std::make_shared<GrabOptions>();
    AddCameraOptions(*parser, options->camera);
    parser->add_option("-n,--count", options->count, "Number of images to grab")
        ->required()
        ->check(CLI::Range(1, 1 << 30));
    parser->add_option("-o,--out", options->out, "Folder for the images (created if missing): image-0001.png, ...");
    parser
        ->add_option("-f,--format", options->format,
                     "File format: png (8/16-bit grey, RGB for YUV422Packed), pgm (PPM for colour) or raw bytes")
        ->transform(CLI::IsMember({"png", "pgm", "raw"}, CLI::ignore_case))
        ->capture_default_str();
    parser
        ->add_option("-s,--set", options->settings,
                     "Set a feature before grabbing, FEATURE=VALUE (repeatable, applied in order): integers, floats, "
                     "true/false/1/0, enumerations by name")
        ->allow_extra_args(false);
    parser
        ->add_option("--timeout", options->timeout,
                     "Give up when no image arrives for this many seconds; 0 waits forever")
        ->check(CLI::NonNegativeNumber)
        ->default_str("10");
    parser->footer(
        "Examples:\n"
        "  orvcam grab --count 10\n"
        "  orvcam grab \"Line Camera\" --count 5 --out images --format pgm\n"
        "  orvcam grab --count 3 --out images --set PixelFormat=YUV422Packed --set TestImage=2\n"
        "  orvcam grab --count 100 --set ExposureAuto=Continuous --set TriggerMode=Off\n"
        "  orvcam grab --emulate --count 5 --out /tmp/images");
    return {parser, [options] { return RunGrab(*options); }};
}

}  // namespace OrvCam
