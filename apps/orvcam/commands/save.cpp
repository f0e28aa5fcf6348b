// orvcam save: every feature the camera can read and write now, in a settings file.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cameraaccess.h"
#include "commands/commands.h"
#include "errors.h"
#include "optionalname.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "settingsfile.h"
#include "textoutput.h"

namespace OrvCam {
namespace {

struct SaveOptions {
    CameraChoice camera;
    std::string file;
    bool overwrite = false;
};

// Before the camera is touched: a file is replaced only when asked, a folder never. A link at
// the name counts as a file there (the rename would replace the link); the write itself checks
// again (WriteSettingsFile).
void CheckTarget(const std::filesystem::path& path, bool overwrite) {
    // With an error code these calls do not throw. A path that cannot be examined counts as
    // neither a folder nor existing, passes here and is left to WriteSettingsFile.
    std::error_code error;
    // status follows links, so a link to a folder is refused like the folder itself, even with
    // --overwrite.
    if (std::filesystem::is_directory(std::filesystem::status(path, error)))
        throw UsageError(path.string() + " is a folder, not a file");
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error)) && !overwrite)
        throw UsageError(path.string() + " exists; --overwrite replaces it, or choose another name");
}

int RunSave(SaveOptions options) {
    TakeNameWhenAlone(options.camera, options.file);
    // Stands after TakeNameWhenAlone because a single word is parsed as the NAME first, which
    // leaves the file empty until then.
    if (options.file.empty()) throw UsageError("save needs the FILE to write");
    const std::filesystem::path path = options.file;
    CheckTarget(path, options.overwrite);

    const ChosenCamera chosen = DetectRequiredCamera(options.camera);
    chosen.camera->Open();
    const CameraRows rows(*chosen.camera);
    const CapturedSettings captured = CaptureSettings(*chosen.camera, rows, chosen.device);
    chosen.camera->Close();
    // The captured settings are complete in memory, so the file is written with the camera already
    // closed, and a failed write does not leave it open.
    WriteSettingsFile(path, captured.file, options.overwrite);

    const Orvane::DeviceListEntry& device = chosen.device;
    std::printf("%s\n", Printable("saved " + std::to_string(captured.file.settings.size()) + " features of '" +
                                  device.userDefinedName + "' (" + device.deviceClass + ", serial " +
                                  device.serialNumber + ") to " + path.string())
                            .c_str());
    // Keeps the summary ahead of the messages about single features that follow.
    std::fflush(stdout);
    for (const FeatureProblem& problem : captured.unreadable)
        PrintMessage(problem.feature + " not saved: " + problem.reason);
    // The file stays in place with the features that could be read, yet the command fails, so a
    // script notices the gap. With 2 unreadable features, each gets its own message above and the
    // final error names both.
    if (!captured.unreadable.empty())
        throw CommandFailed(std::to_string(captured.unreadable.size()) + " features could not be read and are not in " +
                            path.string() + ": " + ProblemNames(captured.unreadable));
    return kExitSuccess;
}

}  // namespace

Command AddSaveCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand(
        "save", "Write every feature the camera can read and write to a JSON settings file (NAME may be left out)");
    auto options = std::make_shared<SaveOptions>();
    // Registered before FILE, so that of two words the first is the camera's NAME and the second
    // the file.
    AddCameraOptions(*parser, options->camera);
    parser->add_option("FILE", options->file, "The settings file to write (JSON)");
    parser->add_flag("--overwrite", options->overwrite, "Replace the FILE when it exists (refused otherwise)");
    parser->footer(
        "Examples:\n"
        "  orvcam save \"Line Camera\" line.json\n"
        "  orvcam save --serial 21000001 line.json --overwrite");
    return {parser, [options] { return RunSave(*options); }};
}

}  // namespace OrvCam
