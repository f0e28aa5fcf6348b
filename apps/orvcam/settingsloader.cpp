#include "settingsloader.h"

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "errors.h"
#include "loadorder.h"
#include "orvpylonwrapper3x/orvexception.h"

namespace OrvCam {
namespace {

// Lowers the feature to its minimum when it is above it. A failure here is not the load's: the
// feature's own value follows and is written and verified like every other.
void LowerToMinimum(InstantCameraWrapperBase& camera, const Feature& feature) {
    const FeatureReport report = feature.report(camera);
    if (!report.min.error.empty() || !report.min.value.is_number_integer() || report.value.value == report.min.value)
        return;
    try {
        feature.put(camera, report.min.value.get<std::int64_t>());
    } catch (const Orvane::COrvException&) {}
}

// The library's message of a refused write; empty when it went through.
std::string TryWrite(InstantCameraWrapperBase& camera, const Setting& setting) {
    try {
        setting.feature->put(camera, setting.value);
        return {};
    } catch (const Orvane::COrvException& error) {
        return DescribeException(error);
    }
}

// Floats come back through the camera's own arithmetic; a difference in the last digits is
// none.
bool SameValue(const nlohmann::json& written, const nlohmann::json& read) {
    if (written.is_number_float() && read.is_number()) {
        const double a = written.get<double>();
        const double b = read.get<double>();
        return std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(a), std::fabs(b));
    }
    return written == read;
}

// Empty when the camera holds the value, else why not.
std::string Verify(InstantCameraWrapperBase& camera, const Setting& setting) {
    const Reading read = setting.feature->report(camera).value;
    if (!read.error.empty()) return "cannot be read back: " + read.error;
    const nlohmann::json written = JsonValue(setting);
    if (SameValue(written, read.value)) return {};
    return "reads back " + ValueText(read.value) + " after writing " + ValueText(written);
}

}  // namespace

LoadReport ApplySettingsFile(InstantCameraWrapperBase& camera, const SettingsFile& file) {
    LoadReport report;
    report.entries = file.settings.size() + file.cameraEntries.size();

    std::vector<Setting> settings = file.settings;
    std::optional<CameraRows> rows;  // the camera's features, for the entries no table row names
    if (!file.cameraEntries.empty()) rows.emplace(camera);
    for (const CameraEntry& entry : file.cameraEntries) {
        if (FindFeature(entry.name)) {
            report.problems.push_back({entry.name, "a constant, it cannot be written"});
            continue;
        }
        const Feature* feature = rows->Find(entry.name);
        if (!feature || !feature->IsSettable()) {
            report.problems.push_back({entry.name, "unknown feature"});
            continue;
        }
        try {
            settings.push_back(SettingFromJson(*feature, entry.value));
        } catch (const UsageError& error) {
            report.problems.push_back({entry.name, error.what()});
        }
    }

    std::vector<const Setting*> values;  // in the order written
    std::vector<const Setting*> refused;
    for (const LoadStep& step : PlanLoad(settings)) {
        if (step.toMinimum) {
            LowerToMinimum(camera, *step.setting->feature);
            continue;
        }
        values.push_back(step.setting);
        if (!TryWrite(camera, *step.setting).empty()) refused.push_back(step.setting);
    }
    std::set<const Setting*> failed;
    for (const Setting* setting : refused) {
        const std::string message = TryWrite(camera, *setting);
        if (message.empty()) continue;
        report.problems.push_back({setting->feature->name, "refused: " + message});
        failed.insert(setting);
    }
    for (const Setting* setting : values) {
        if (failed.count(setting) != 0) continue;
        const std::string problem = Verify(camera, *setting);
        if (problem.empty())
            ++report.applied;
        else
            report.problems.push_back({setting->feature->name, problem});
    }
    return report;
}

void RequireComplete(const LoadReport& report, const std::filesystem::path& file) {
    for (const FeatureProblem& problem : report.problems) PrintMessage(problem.feature + ": " + problem.reason);
    if (!report.Complete())
        throw CommandFailed(std::to_string(report.problems.size()) + " of " + std::to_string(report.entries) +
                            " entries of " + file.string() + " not applied: " + ProblemNames(report.problems));
}

}  // namespace OrvCam
