// Writing a settings file back to an open camera: in the order of loadorder.h, each refusal
// reported by name while the others go on, then every written feature read back.
// `orvcam load` calls it; so can any command that takes a settings file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "settingsfile.h"

class InstantCameraWrapperBase;

namespace OrvCam {

struct LoadReport {
    std::size_t entries = 0;  // in the file, unknown ones included
    std::size_t applied = 0;  // written and read back with the file's value
    // By feature name: unknown entries, refused writes with the library's message, values that
    // read back otherwise.
    std::vector<FeatureProblem> problems;

    bool Complete() const { return problems.empty(); }
};

// A write refused in the ordered pass is tried once more after it, since a value it needs may
// have come later (a lower limit above the old upper one); only a second refusal counts.
LoadReport ApplySettingsFile(InstantCameraWrapperBase& camera, const SettingsFile& file);

// Each problem on standard error ("orvcam: Width: refused: ..."), then CommandFailed listing
// them when there are any.
void RequireComplete(const LoadReport& report, const std::filesystem::path& file);

}  // namespace OrvCam
