// orvcam info: the device information and every feature of the camera object, with value,
// range, increment and access; what cannot be read shows the reason instead.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cameraaccess.h"
#include "commands/commands.h"
#include "devicetable.h"
#include "errors.h"
#include "featuretable.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "textoutput.h"

namespace OrvCam {
namespace {

struct InfoOptions {
    CameraChoice camera;
    bool json = false;
};

// Turns a library exception into a reading with an error text, so that one unreadable field does
// not end the command. Other exceptions pass through. The text is converted to UTF-8, which the
// JSON output requires.
template <typename Read>
Reading TryDeviceText(Read read) {
    try {
        return Reading{Latin1ToUtf8(read()), {}};
    } catch (const Orvane::COrvException& error) {
        return Reading{nullptr, DescribeException(error)};
    }
}

// A field into the feature's JSON object: the value under its key, a failure under "errors".
void Put(nlohmann::json& object, const char* key, const Reading& reading) {
    // The error is looked at first. A reading with neither error nor value leaves no key at all,
    // so a script can tell "does not apply" from "failed". The "errors" object comes into being
    // with the first failure.
    if (!reading.error.empty())
        object["errors"][key] = reading.error;
    else if (!reading.value.is_null())
        object[key] = reading.value;
}

// A feature whose maximum cannot be read has no "max" key but an "errors" object with the reason
// under "max"; its other readings are kept.
nlohmann::json FeatureJson(const Feature& feature, const FeatureReport& report) {
    nlohmann::json object = {{"name", feature.name}, {"kind", KindName(feature.kind)}};
    Put(object, "implemented", report.implemented);
    Put(object, "readable", report.readable);
    Put(object, "writable", report.writable);
    Put(object, "value", report.value);
    Put(object, "min", report.min);
    Put(object, "max", report.max);
    Put(object, "increment", report.increment);
    if (feature.kind == FeatureKind::Enumeration) {
        // "entries" lists the names the feature table knows, whatever the camera says; "offered"
        // comes from the report on this camera. Starting from an explicit array gives [] and not
        // null for an empty vocabulary.
        nlohmann::json names = nlohmann::json::array();
        for (std::size_t i = 0; i < feature.vocabularySize; ++i) names.push_back(feature.vocabulary[i].name);
        object["entries"] = names;
        Put(object, "offered", report.offered);
    }
    return object;
}

// Strings are taken out directly because dump() would put them in quotes. Floats are shortened to
// six significant digits, so 1234567.0 shows as 1.23457e+06; the JSON output does not go through
// here and keeps the full value.
std::string Cell(const Reading& reading) {
    if (!reading.error.empty()) return "error: " + reading.error;
    if (reading.value.is_null()) return "";
    if (reading.value.is_string()) return reading.value.get<std::string>();
    if (reading.value.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", reading.value.get<double>());
        return text;
    }
    return reading.value.dump();
}

// False also for a failed, absent or non-boolean reading. Where a failure must not pass for "no",
// the error has to be checked first, as AccessCell does.
bool Flag(const Reading& reading) {
    return reading.error.empty() && reading.value.is_boolean() && reading.value.get<bool>();
}

// GenICam's access notation: RW, RO, WO, NA (present but neither), NI (not implemented).
std::string AccessCell(const FeatureReport& report) {
    // Comes before the flags are read: a failed "implemented" would otherwise show as NI, although
    // nothing is known about it. PrintTable prints the reasons for the "?" below the row.
    for (const Reading* reading : {&report.implemented, &report.readable, &report.writable}) {
        if (!reading->error.empty()) return "?";
    }
    if (!Flag(report.implemented)) return "NI";
    const bool readable = Flag(report.readable);
    const bool writable = Flag(report.writable);
    // Readable but not writable gives RO, neither of the two gives NA.
    return readable ? (writable ? "RW" : "RO") : (writable ? "WO" : "NA");
}

// The value last: it may be a long failure text, which then disturbs no other column.
void PrintTable(const nlohmann::json& device, const std::vector<std::pair<const Feature*, FeatureReport>>& rows) {
    // The keys are those of DeviceJson plus the friendly name added in RunInfo. A key that is
    // renamed there and not here drops its line without any message.
    for (const auto& [key, title] : {std::pair{"deviceClass", "Device class"}, std::pair{"userDefinedName", "Name"},
                                     std::pair{"modelName", "Model"}, std::pair{"serialNumber", "Serial number"},
                                     std::pair{"friendlyName", "Friendly name"}, std::pair{"ipAddress", "IP address"},
                                     std::pair{"macAddress", "MAC address"}}) {
        std::string text;
        if (device.contains(key))
            text = device[key].get<std::string>();
        else if (device.contains("errors") && device["errors"].contains(key))
            text = "error: " + device["errors"][key].get<std::string>();
        else
            continue;  // an address of a device that has none
        // The longest titles take 14 characters with their colon, so a width of 15 leaves at least
        // one space before the value.
        std::printf("%-15s%s\n", (std::string(title) + ":").c_str(), text.c_str());
    }
    // The length of the heading "FEATURE", the least the column needs.
    std::size_t nameWidth = 7;
    for (const auto& row : rows) nameWidth = std::max(nameWidth, std::string(row.first->name).size());
    std::printf("\n%-*s  %-6s  %-12s  %-12s  %-9s  %s\n", static_cast<int>(nameWidth), "FEATURE", "ACCESS", "MIN",
                "MAX", "INCREMENT", "VALUE");
    for (const auto& [feature, report] : rows) {
        const std::string access = AccessCell(report);
        // A feature the camera lacks gets this fixed text in place of whatever its value reading
        // holds.
        const std::string value = access == "NI" ? "not implemented" : Cell(report.value);
        std::printf("%-*s  %-6s  %-12s  %-12s  %-9s  %s\n", static_cast<int>(nameWidth), feature->name, access.c_str(),
                    Cell(report.min).c_str(), Cell(report.max).c_str(), Cell(report.increment).c_str(), value.c_str());
        for (const Reading* reading : {&report.implemented, &report.readable, &report.writable}) {
            // Indented by the width of the name column, so the reason stands under its feature's
            // row. One feature can have up to three such lines.
            if (!reading->error.empty())
                std::printf("%*s  access: %s\n", static_cast<int>(nameWidth), "", reading->error.c_str());
        }
    }
}

// Everything is read while the camera is open and printed after it is closed: the output works
// only on the collected readings, in the same way for table and JSON.
int RunInfo(const InfoOptions& options) {
    const ChosenCamera chosen = DetectRequiredCamera(options.camera);
    InstantCameraWrapperBase* camera = chosen.camera.get();
    camera->Open();

    nlohmann::json device = DeviceJson(chosen.device);
    // Asked of the camera object, as the listing's entry does not supply it to DeviceJson. On
    // failure the reason lands under "errors" and the other fields stay usable.
    Put(device, "friendlyName", TryDeviceText([&] { return camera->GetDeviceInfo().GetFriendlyName(); }));
    std::vector<std::pair<const Feature*, FeatureReport>> rows;
    // The rows keep pointers to the table's entries and use them after this loop, so the table has
    // to outlive them.
    for (const Feature& feature : FeatureTable()) rows.emplace_back(&feature, feature.report(*camera));
    camera->Close();

    if (options.json) {
        nlohmann::json features = nlohmann::json::array();
        for (const auto& [feature, report] : rows) features.push_back(FeatureJson(*feature, report));
        const nlohmann::json document = {{"device", device}, {"features", features}};
        // Device texts may hold bytes that are not valid UTF-8; they are replaced, where the
        // default handling would throw.
        std::puts(document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    } else {
        PrintTable(device, rows);
    }
    return kExitSuccess;
}

}  // namespace

Command AddInfoCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand(
        "info", "Show the camera's device information and every feature with value, range, increment and access");
    // Shared with the returned function, because parsing and running both happen after this
    // function has returned.
    auto options = std::make_shared<InfoOptions>();
    AddCameraOptions(*parser, options->camera);
    parser->add_flag("--json", options->json, "Print a JSON document for scripts instead of a table");
    parser->footer("Examples:\n  orvcam info\n  orvcam info \"Line Camera\" --json\n  orvcam info --emulate");
    return {parser, [options] { return RunInfo(*options); }};
}

}  // namespace OrvCam
