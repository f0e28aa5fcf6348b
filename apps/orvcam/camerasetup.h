// What grab and bench do to the camera after each open and before grabbing, the first time and
// after every reconnection: a settings file of `save` (--load FILE), then the FEATURE=VALUE
// settings (--set) in their order, so that a --set wins over the file.
#pragma once

#include <string>
#include <vector>

#include "reconnectinggrab.h"

namespace CLI {
class App;
}

namespace OrvCam {

struct SetupOptions {
    std::vector<std::string> settings;  // FEATURE=VALUE
    std::string settingsFile;           // empty: none
};

// -s/--set and --load on the command's parser; `purpose` ends the help of --set ("before
// grabbing").
void AddSetupOptions(CLI::App& parser, SetupOptions& options, const std::string& purpose);

// Reads and checks the settings and the file at once, so that their usage errors come before
// any camera is touched. The setup warns once when the file was saved from another camera, and
// fails (CommandFailed, every problem on standard error) when the file does not load whole.
PrepareCamera MakeCameraSetup(const SetupOptions& options);

// The --set settings that name no row of the table, found among the chosen camera's features
// before it is opened: a name the camera lacks too is a UsageError with the camera untouched.
void RequireCameraSettings(InstantCameraWrapperBase& camera, const SetupOptions& options);

}  // namespace OrvCam
