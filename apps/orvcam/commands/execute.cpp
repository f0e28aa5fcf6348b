// orvcam execute: runs command features of the camera (TriggerSoftware) in the order given.
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cameraaccess.h"
#include "camerarows.h"
#include "commands/commands.h"
#include "errors.h"
#include "featuretable.h"
#include "optionalname.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"

namespace OrvCam {
namespace {

struct ExecuteOptions {
    CameraChoice camera;
    std::string command;
};

int RunExecute(ExecuteOptions options) {
    TakeNameWhenAlone(options.camera, options.command);
    if (options.command.empty()) throw UsageError("execute needs the COMMAND to run (orvcam info lists them)");

    const ChosenCamera chosen = DetectRequiredCamera(options.camera);
    chosen.camera->Open();
    const CameraRows rows(*chosen.camera);
    const Feature* feature = rows.Find(options.command);
    if (!feature || feature->kind != FeatureKind::Command)
        throw UsageError("'" + options.command + "' is no command feature of the camera (orvcam info lists them)");
    feature->put(*chosen.camera, FeatureValue{});
    chosen.camera->Close();
    return kExitSuccess;
}

}  // namespace

Command AddExecuteCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand(
        "execute", "Run a command feature of the camera, such as TriggerSoftware (NAME may be left out)");
    auto options = std::make_shared<ExecuteOptions>();
    AddCameraOptions(*parser, options->camera);
    parser->add_option("COMMAND", options->command, "The command feature, as info lists it (any letter case)");
    parser->footer(
        "Examples:\n"
        "  orvcam execute \"Line Camera\" TriggerSoftware\n"
        "  orvcam execute --serial 21000001 TriggerSoftware");
    return {parser, [options] { return RunExecute(*options); }};
}

}  // namespace OrvCam
