// orvcam get: one feature's value, as FEATURE=VALUE takes it (enumerations by name).
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cameraaccess.h"
#include "camerarows.h"
#include "commands/commands.h"
#include "errors.h"
#include "featuretable.h"
#include "optionalname.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "textoutput.h"

namespace OrvCam {
namespace {

struct GetOptions {
    CameraChoice camera;
    std::string feature;
    bool json = false;
};

int RunGet(GetOptions options) {
    TakeNameWhenAlone(options.camera, options.feature);
    if (options.feature.empty())
        throw UsageError("get needs a FEATURE (one of: " + FeatureNames() + ", or one orvcam info lists)");

    const ChosenCamera chosen = DetectRequiredCamera(options.camera);
    const CameraRows rows(*chosen.camera);
    const Feature* feature = rows.Find(options.feature);
    if (!feature) throw UsageError("unknown feature '" + options.feature + "' (accepted: " + RowNames(rows) + ")");
    chosen.camera->Open();
    const FeatureReport report = feature->report(*chosen.camera);
    chosen.camera->Close();

    if (!report.implemented.error.empty())
        throw CommandFailed(std::string(feature->name) + ": " + report.implemented.error);
    if (!report.value.error.empty())
        throw CommandFailed("cannot read " + std::string(feature->name) + ": " + report.value.error);
    if (report.value.value.is_null()) throw FeatureNotImplemented(feature->name);
    if (options.json) {
        const nlohmann::json document = {
            {"name", feature->name}, {"kind", KindName(feature->kind)}, {"value", report.value.value}};
        std::puts(JsonText(document).c_str());
    } else {
        std::puts(Printable(ValueText(report.value.value)).c_str());
    }
    return kExitSuccess;
}

}  // namespace

Command AddGetCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand("get", "Print one feature's value (NAME may be left out)");
    auto options = std::make_shared<GetOptions>();
    AddCameraOptions(*parser, options->camera);
    parser->add_option("FEATURE", options->feature, "The feature, as info lists it (any letter case)");
    parser->add_flag("--json", options->json, "Print a JSON object with name, kind and value");
    parser->footer(
        "Examples:\n"
        "  orvcam get \"Line Camera\" Width\n"
        "  orvcam get --serial 21000001 PixelFormat\n"
        "  orvcam get ExposureTimeAbs --json");
    return {parser, [options] { return RunGet(*options); }};
}

}  // namespace OrvCam
