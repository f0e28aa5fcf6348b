// orvcam set: writes features in the order given, then prints what the camera holds.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cameraaccess.h"
#include "camerarows.h"
#include "commands/commands.h"
#include "errors.h"
#include "featuretable.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "textoutput.h"

namespace OrvCam {
namespace {

struct SetOptions {
    CameraChoice camera;
    std::vector<std::string> settings;
};

int RunSet(SetOptions options) {
    // NAME may be left out; a first word with "=" is a setting (a camera named so: --serial).
    if (options.camera.name.find('=') != std::string::npos) {
        // Put at the front to keep the order typed: "set Width=640 Height=480" arrives as the name
        // "Width=640" and the setting "Height=480", and must be written as Width, then Height.
        options.settings.insert(options.settings.begin(), options.camera.name);
        // Otherwise DetectRequiredCamera would be given "Width=640" as the name of a camera.
        options.camera.name.clear();
    }
    if (options.settings.empty()) throw UsageError("set needs at least one FEATURE=VALUE");
    for (const std::string& argument : options.settings) {
        if (argument.find('=') == std::string::npos)
            throw UsageError("set takes FEATURE=VALUE after the camera's NAME, not '" + argument + "'");
    }
    const std::vector<Setting> parsed = ParseSettings(options.settings);

    const ChosenCamera chosen = DetectRequiredCamera(options.camera);
    InstantCameraWrapperBase& camera = *chosen.camera;
    const CameraRows rows(camera);
    const std::vector<Setting> settings = ResolveSettings(rows, parsed);  // usage errors before the camera opens
    camera.Open();
    // Each value goes to the camera at once. When a later one fails, the earlier ones stay
    // written; nothing is rolled back.
    for (const Setting& setting : settings) {
        try {
            setting.feature->put(camera, setting.value);
        } catch (const Orvane::COrvException&) {
            // The library names the camera's feature; users typed the tool's name, as get prints it.
            const Reading implemented = setting.feature->report(camera).implemented;
            // A null value does not equal false, so only a clear "not implemented" replaces the
            // library's error. Any other case passes the original exception on unchanged.
            if (implemented.error.empty() && implemented.value == false)
                throw FeatureNotImplemented(setting.feature->name);
            throw;
        }
    }
    std::vector<const Feature*> shown;
    bool unreadable = false;
    // Reads back only after the last write, so a value that a later setting has changed is shown
    // as it ended up.
    for (const Setting& setting : settings) {
        // A feature given twice, as in "Width=640 Width=800", is written twice but printed once,
        // at its first place and with its final value.
        if (std::find(shown.begin(), shown.end(), setting.feature) != shown.end()) continue;
        shown.push_back(setting.feature);
        const Reading value = setting.feature->report(camera).value;
        if (value.error.empty())
            std::printf("%s=%s\n", setting.feature->name, Printable(ValueText(value.value)).c_str());
        else
            std::printf("%s: cannot read it back: %s\n", setting.feature->name, Printable(value.error).c_str());
        // Remembered instead of thrown here, so that the remaining features are still printed and
        // the camera is closed before the command fails.
        unreadable = unreadable || !value.error.empty();
    }
    camera.Close();
    if (unreadable) throw CommandFailed("the values were written, but not every one could be read back");
    return kExitSuccess;
}

}  // namespace

Command AddSetCommand(CLI::App& app) {
    CLI::App* parser =
        app.add_subcommand("set", "Write features in the order given and print what the camera holds afterwards");
    auto options = std::make_shared<SetOptions>();
    AddCameraOptions(*parser, options->camera);
    // The vector takes all words after the NAME, in their order. RunSet checks them for "="
    // itself, because the first setting may have landed in the NAME.
    parser->add_option("FEATURE=VALUE", options->settings,
                       "Any feature info lists: integers, floats, true/false/1/0, enumerations by name, strings "
                       "(NAME may be left out; commands: orvcam execute)");
    parser->footer(
        "Examples:\n"
        "  orvcam set \"Line Camera\" Width=640 Height=480\n"
        "  orvcam set --serial 21000001 PixelFormat=YUV422Packed\n"
        "  orvcam set ExposureAuto=Off ExposureTimeAbs=5000\n"
        "  orvcam set \"Line Camera\" DeviceUserID=Line-1 GevSCPSPacketSize=1500");
    return {parser, [options] { return RunSet(*options); }};
}

}  // namespace OrvCam
