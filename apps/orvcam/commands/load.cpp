// orvcam load: writes a settings file back to the camera in a dependency-safe order and checks
// that the camera holds every value.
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
#include "settingsloader.h"
#include "textoutput.h"

namespace OrvCam {
namespace {

struct LoadOptions {
    CameraChoice camera;
    std::string file;
};

// Works on its own copy of the options, so settling which word is the FILE leaves the parsed ones
// as they were typed.
int RunLoad(LoadOptions options) {
    TakeNameWhenAlone(options.camera, options.file);
    // Can only be tested after TakeNameWhenAlone: in "orvcam load line.json" the single word is
    // first taken as the NAME, and the file is still empty.
    if (options.file.empty()) throw UsageError("load needs the FILE to read");
    const std::filesystem::path path = options.file;
    const SettingsFile file = ReadSettingsFile(path);  // a malformed file touches no camera

    const ChosenCamera chosen = DetectRequiredCamera(options.camera);
    const std::string mismatch = CameraMismatch(file, chosen.device);
    // A file from a different camera only brings a warning; the load goes on.
    if (!mismatch.empty()) PrintMessage("warning: " + path.string() + ": " + mismatch);
    chosen.camera->Open();
    const LoadReport report = ApplySettingsFile(*chosen.camera, file);
    chosen.camera->Close();

    std::printf("loaded %zu of %zu entries of %s\n", report.applied, report.entries, Printable(path.string()).c_str());
    // Pushes the summary out before RequireComplete can fail, so that it stands ahead of the error
    // message even when stdout is buffered. The camera is closed by then.
    std::fflush(stdout);
    RequireComplete(report, path);
    return kExitSuccess;
}

}  // namespace

Command AddLoadCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand(
        "load", "Write a settings file of save back to the camera and verify it (NAME may be left out)");
    auto options = std::make_shared<LoadOptions>();
    // Positional words are filled in the order of registration, so the camera's NAME has to be
    // added before FILE.
    AddCameraOptions(*parser, options->camera);
    parser->add_option("FILE", options->file, "The settings file to read (JSON, as save writes it)");
    parser->footer(
        "Examples:\n"
        "  orvcam load \"Line Camera\" line.json\n"
        "  orvcam load --serial 21000001 line.json");
    return {parser, [options] { return RunLoad(*options); }};
}

}  // namespace OrvCam
