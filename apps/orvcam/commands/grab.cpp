// orvcam grab: applies settings, grabs a number of images through the image callback, writes
// them when asked (on the writer thread of ImageQueue) and prints a summary line.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cameraaccess.h"
#include "camerasetup.h"
#include "commands/commands.h"
#include "errors.h"
#include "grabsession.h"
#include "imagequeue.h"
#include "interruption.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "progressbar.h"
#include "reconnectinggrab.h"
#include "secondsoption.h"

namespace OrvCam {
namespace {

struct GrabOptions {
    CameraChoice camera;
    std::uint64_t count = 0;
    std::string out;
    std::string format = kImageFormatNames.front();
    SetupOptions setup;
    double timeout = 10;
    bool overwrite = false;
    std::size_t queued = QueueLimits{}.images;
    ReconnectPolicy reconnect;
};

// The option's check let only these names through (in any case).
ImageFormat FormatNamed(const std::string& name) {
    // The option's transform replaces the input with the spelling in its list, so "PGM" arrives as
    // "pgm" and exact comparison is enough. Whatever is left is png.
    if (name == "pgm") return ImageFormat::Pgm;
    if (name == "raw") return ImageFormat::Raw;
    return ImageFormat::Png;
}

// The --format help: what each format of this build writes, the default first.
std::string FormatHelp() {
    static const std::map<std::string, std::string> kWritten = {
        {"png", "png (8/16-bit grey, RGB for YUV422Packed)"}, {"pgm", "pgm (PPM for colour)"}, {"raw", "raw bytes"}};
    std::string help = "File format: ";
    for (std::size_t k = 0; k < kImageFormatNames.size(); ++k) {
        if (k > 0) help += k + 1 == kImageFormatNames.size() ? " or " : ", ";
        help += kWritten.at(kImageFormatNames[k]);
    }
    return help;
}

// The files a grab writes (and leaves behind when killed): images, sidecars, temporary files
// (also those of earlier versions, named without the writer's number).
std::vector<std::filesystem::path> FilesOfEarlierRuns(const std::filesystem::path& folder) {
    static const std::regex kName(R"(\.?image-[0-9]+\.(png|pgm|ppm|raw|json)(\.([0-9]+-[0-9]+\.)?part)?)");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (std::regex_match(entry.path().filename().string(), kName)) files.push_back(entry.path());
    }
    return files;
}

// Created when missing. Images of an earlier run are refused, so that no file is replaced
// and no stale one mixes with the new; --overwrite removes them first.
std::filesystem::path PrepareFolder(const std::string& out, bool overwrite) {
    std::error_code error;
    std::filesystem::create_directories(out, error);
    // An existing folder is no error for create_directories, so success is judged by the error
    // code and by what is there now, not by the return value.
    if (error || !std::filesystem::is_directory(out))
        throw CommandFailed("cannot create the folder " + out + (error ? ": " + error.message() : ""));
    const std::vector<std::filesystem::path> earlier = FilesOfEarlierRuns(out);
    if (earlier.empty()) return out;
    if (!overwrite) {
        // The first file found serves as the example; which one that is depends on the order of
        // the directory listing.
        throw UsageError("the folder " + out + " holds " + std::to_string(earlier.size()) +
                         " files of an earlier grab (such as " + earlier.front().filename().string() +
                         "); --overwrite removes them first, or choose another folder");
    }
    // The list is complete before the first removal, so the folder does not change while it is
    // being iterated. A failure stops here, with the files before it already removed.
    for (const auto& file : earlier) {
        // remove also returns false, without an error, for a file that is already gone; that
        // counts as removed.
        if (!std::filesystem::remove(file, error) && error)
            throw CommandFailed("cannot remove " + file.string() + ": " + error.message());
    }
    return out;
}

// The %g format drops needless zeros: 10 gives "10" and 0.5 gives "0.5", where std::to_string
// would give "10.000000".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Why a grab that printed its summary still failed; nothing when it did not.
std::optional<std::string> FailureOf(const GrabReport& report, std::uint64_t count, double timeout) {
    const GrabTotals& totals = report.totals;
    switch (totals.end) {
    case GrabEnd::Removed:
        if (!report.failure.empty())
            return report.failure + "; " + std::to_string(totals.images) + " of " + std::to_string(count) +
                   " images grabbed";
        return "the camera was removed after " + std::to_string(totals.images) + " of " + std::to_string(count) +
               " images";
    case GrabEnd::Idle:
        return "no image arrived for " + Seconds(timeout) + " s (" + std::to_string(totals.images) + " of " +
               std::to_string(count) + " images); see --timeout";
    case GrabEnd::Complete:
    case GrabEnd::TimeUp:
    case GrabEnd::Interrupted:
        break;
    }
    // The results a removal took are the gaps' images lost: the camera returned.
    if (const std::uint64_t failed = totals.failed - totals.lostToRemovals; failed > 0)
        return std::to_string(failed) + " of " + std::to_string(totals.images) +
               " grabs failed: " + totals.firstFailure;
    if (!totals.firstFailure.empty()) return totals.firstFailure;
    return std::nullopt;
}

int RunGrab(const GrabOptions& options) {
    // Usage errors before the camera is touched.
    PrepareCamera setup = MakeCameraSetup(options.setup);
    const std::optional<std::filesystem::path> folder =
        options.out.empty() ? std::nullopt : std::optional(PrepareFolder(options.out, options.overwrite));

    ChosenCamera chosen = DetectRequiredCamera(options.camera);
    RequireCameraSettings(*chosen.camera, options.setup);
    ReconnectingGrab grab(std::move(chosen), std::move(setup), options.reconnect);

    std::unique_ptr<ImageQueue> queue;
    if (folder) {
        QueueLimits limits;
        limits.images = options.queued;
        queue = std::make_unique<ImageQueue>(*folder, FormatNamed(options.format), limits);
    }
    GrabSession::ImageHandler handler;
    if (queue) {
        handler = [&queue](std::uint64_t number, GrabResultWrapper& image) {
            const ImageRecord record{number, std::chrono::system_clock::now(), Orvane::GetImageFacts(image)};
            queue->Push(record, image.GetBuffer(), static_cast<std::size_t>(image.GetImageSize()));
        };
    }

    GrabPlan plan;
    plan.count = options.count;
    plan.idleTimeout = std::chrono::duration<double>(options.timeout);
    CatchInterruptions();
    ProgressBar progress(options.count);
    const GrabReport report = grab.Run(plan, handler, progress);
    const GrabTotals& totals = report.totals;
    grab.Close();

    // Interrupted: the image being written completes, the queued ones are given up.
    std::optional<std::string> writeFailure;
    if (queue) {
        try {
            if (totals.end == GrabEnd::Interrupted)
                queue->Abandon();
            else
                queue->Finish();
        } catch (const CommandFailed& error) {
            writeFailure = error.what();
        }
    }
    std::puts(SummaryLine(totals).c_str());
    for (std::size_t gap = 0; gap < report.gaps.size(); ++gap) std::puts(GapLine(gap + 1, report.gaps[gap]).c_str());
    if (queue && queue->GetNotWrittenCount() > 0) {
        std::printf("%llu of %llu images not written\n", static_cast<unsigned long long>(queue->GetNotWrittenCount()),
                    static_cast<unsigned long long>(totals.images - totals.failed));
    }
    std::fflush(stdout);

    if (writeFailure) throw CommandFailed(*writeFailure);
    if (totals.end == GrabEnd::Interrupted) return kExitInterrupted;
    if (const std::optional<std::string> failure = FailureOf(report, options.count, options.timeout))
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
    parser->add_option("-o,--out", options->out,
                       "Folder for the images (created if missing): image-0001." + kImageFormatNames.front() + ", ...");
    parser->add_option("-f,--format", options->format, FormatHelp())
        ->transform(CLI::IsMember(kImageFormatNames, CLI::ignore_case))
        ->capture_default_str();
    AddSetupOptions(*parser, options->setup, "before grabbing");
    parser->add_flag("--overwrite", options->overwrite,
                     "Remove the images of an earlier grab in the --out folder first (refused otherwise)");
    parser
        ->add_option("--queue", options->queued,
                     "Images waiting for the writer at most (also at most 1 GiB); when the writer falls behind, "
                     "further images are not written and counted in the summary")
        ->check(CLI::Range(1, 1 << 20))
        ->capture_default_str();
    parser
        ->add_option("--timeout", options->timeout,
                     "Give up when no image arrives for this many seconds; 0 waits forever")
        ->check(SecondsValidator(true))
        ->default_str("10");
    AddReconnectOption(*parser, options->reconnect);
    parser->footer(
        "Examples:\n"
        "  orvcam grab --count 10\n"
        "  orvcam grab \"Line Camera\" --count 5 --out images --format pgm\n"
        "  orvcam grab --count 3 --out images --set PixelFormat=YUV422Packed --set TestImage=2\n"
        "  orvcam grab --count 100 --set ExposureAuto=Continuous --set TriggerMode=Off\n"
        "  orvcam grab --count 10 --out images --load line.json\n"
        "  orvcam grab --serial 21000001 --count 1000 --out images --reconnect=60\n"
        "  orvcam grab --emulate --count 5 --out /tmp/images");
    return {parser, [options] { return RunGrab(*options); }};
}

}  // namespace OrvCam
