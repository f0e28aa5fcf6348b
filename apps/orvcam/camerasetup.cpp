#include "camerasetup.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include <CLI/CLI.hpp>

#include "camerarows.h"
#include "errors.h"
#include "featuretable.h"
#include "orvpylonwrapper3x/orvdevicelist.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "settingsfile.h"
#include "settingsloader.h"

namespace OrvCam {
namespace {

struct CameraSetup {
    std::vector<Setting> settings;
    std::optional<SettingsFile> file;
    std::filesystem::path path;
    bool mismatchTold = false;

    void operator()(InstantCameraWrapperBase& camera) {
        if (file) {
            if (!mismatchTold) {
                mismatchTold = true;
                const std::string mismatch = CameraMismatch(*file, Orvane::GetCameraDevice(camera));
                if (!mismatch.empty()) PrintMessage("warning: " + path.string() + ": " + mismatch);
            }
            RequireComplete(ApplySettingsFile(camera, *file), path);
        }
        ApplySettings(camera, settings);
    }
};

}  // namespace

void AddSetupOptions(CLI::App& parser, SetupOptions& options, const std::string& purpose) {
    parser
        .add_option("-s,--set", options.settings,
                    "Set a feature " + purpose +
                        ", FEATURE=VALUE (repeatable, applied in order, after --load): integers, floats, "
                        "true/false/1/0, enumerations by name")
        ->allow_extra_args(false);
    parser.add_option("--load", options.settingsFile,
                      "Load a settings file of save first (as orvcam load does: every entry written and verified)");
}

PrepareCamera MakeCameraSetup(const SetupOptions& options) {
    auto setup = std::make_shared<CameraSetup>();
    setup->settings = ParseSettings(options.settings);
    if (!options.settingsFile.empty()) {
        setup->path = options.settingsFile;
        setup->file = ReadSettingsFile(setup->path);
    }
    return [setup](InstantCameraWrapperBase& camera) { (*setup)(camera); };
}

void RequireCameraSettings(InstantCameraWrapperBase& camera, const SetupOptions& options) {
    const std::vector<Setting> settings = ParseSettings(options.settings);
    if (std::all_of(settings.begin(), settings.end(), [](const Setting& setting) { return setting.feature; })) return;
    const CameraRows rows(camera);
    ResolveSettings(rows, settings);
}

}  // namespace OrvCam
