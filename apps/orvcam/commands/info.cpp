// orvcam info: the device information and every feature of the camera (the camera interface's
// first, then the camera's others by name), with value, range, increment, access and the
// entries an enumeration offers.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cameraaccess.h"
#include "camerarows.h"
#include "commands/commands.h"
#include "devicetable.h"
#include "errors.h"
#include "featuretable.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "textoutput.h"
#include "texttable.h"

namespace OrvCam {
namespace {

struct InfoOptions {
    CameraChoice camera;
    bool json = false;
};

// Every read of a report under its JSON key, in the order --verbose lists the failures.
struct Field {
    const char* key;
    // A pointer to member, so that one loop over kFields can reach each reading of whichever
    // report it is given.
    Reading FeatureReport::*reading;
};
// FeatureJson and PrintFeatures both walk this table, so a reading added here appears in the JSON
// and among the reasons of --verbose. The columns of the text table are picked separately, in
// FeatureRow.
constexpr Field kFields[] = {{"implemented", &FeatureReport::implemented},
                             {"readable", &FeatureReport::readable},
                             {"writable", &FeatureReport::writable},
                             {"value", &FeatureReport::value},
                             {"min", &FeatureReport::min},
                             {"max", &FeatureReport::max},
                             {"increment", &FeatureReport::increment},
                             {"offered", &FeatureReport::offered}};

// A field into the feature's JSON object: the value under its key, a failure under "errors".
void Put(nlohmann::json& object, const char* key, const Reading& reading) {
    // The error is tested first, so a reading never gives both. A null value without an error
    // leaves no key at all, and "errors" comes into being with the first failure, so scripts must
    // expect either to be absent.
    if (!reading.error.empty())
        object["errors"][key] = reading.error;
    else if (!reading.value.is_null())
        object[key] = reading.value;
}

nlohmann::json FeatureJson(const Feature& feature, const FeatureReport& report) {
    nlohmann::json object = {{"name", feature.name}, {"kind", KindName(feature.kind)}};
    for (const Field& field : kFields) Put(object, field.key, report.*field.reading);
    // "entries" is the tool's own vocabulary for the feature and does not depend on the report;
    // "offered", put in by the loop above, is what was read for this camera.
    if (feature.kind == FeatureKind::Enumeration) {
        nlohmann::json names = nlohmann::json::array();
        for (std::size_t i = 0; i < feature.vocabularySize; ++i) names.push_back(feature.vocabulary[i].name);
        object["entries"] = names;
    }
    if (!report.unit.empty()) object["unit"] = report.unit;
    if (!report.category.empty()) object["category"] = report.category;
    return object;
}

// A read that failed shows `failed`; its reason is in --json and under --verbose.
std::string Cell(const Reading& reading, const char* failed = "?") {
    if (!reading.error.empty()) return failed;
    const nlohmann::json& value = reading.value;
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) {
        char text[32];
        // %g keeps six significant digits, so 1234567.0 shows as 1.23457e+06, while the JSON
        // output takes the number itself. The longest such text is far below the 32 characters of
        // the buffer.
        std::snprintf(text, sizeof text, "%g", value.get<double>());
        return text;
    }
    if (value.is_array()) {
        std::string names;
        // The elements must be strings, since get throws on another type. Two names "Off" and
        // "Once" become "Off, Once"; an empty array gives an empty cell.
        for (const auto& name : value) names += (names.empty() ? "" : ", ") + name.get<std::string>();
        return names;
    }
    // What is left are integers and booleans, whose JSON text reads well as it is: 640, true.
    return value.dump();
}

// A failed, null or non-boolean reading counts as false, and the type test keeps get<bool> from
// throwing on null. A caller that must tell "no" from "could not be read" has to look at the error
// first, as AccessCell does.
bool Flag(const Reading& reading) {
    return reading.error.empty() && reading.value.is_boolean() && reading.value.get<bool>();
}

// GenICam's access notation: RW, RO, WO, NA (present but neither), NI (not implemented).
std::string AccessCell(const FeatureReport& report) {
    // One failed read of the three makes the whole access unknown. Without this loop Flag would
    // turn a failed "writable" into false, and a feature that may be writable would be shown as
    // RO.
    for (const Reading* reading : {&report.implemented, &report.readable, &report.writable}) {
        if (!reading->error.empty()) return "?";
    }
    if (!Flag(report.implemented)) return "NI";
    const bool readable = Flag(report.readable);
    const bool writable = Flag(report.writable);
    return readable ? (writable ? "RW" : "RO") : (writable ? "WO" : "NA");
}

constexpr const char* kNotAvailable = "not available";

// The cells must follow the order of the header in PrintFeatures. The two early returns give six
// cells instead of seven, leaving OFFERED out, so LineUpColumns has to cope with rows of unequal
// length.
TableRow FeatureRow(const Feature& feature, const FeatureReport& report) {
    const std::string access = AccessCell(report);
    // Tested before the access, because a command that is WO would otherwise be caught by the next
    // test and be called "not available".
    if (feature.kind == FeatureKind::Command) return {feature.name, access, "", "", "", "(orvcam execute)"};
    // A feature that is missing or cannot be read: one remark, not a failure in every column.
    if (access != "RW" && access != "RO") return {feature.name, access, "", "", "", kNotAvailable};
    return {feature.name,           access,
            Cell(report.min),       Cell(report.max),
            Cell(report.increment), Cell(report.value, kNotAvailable),
            Cell(report.offered)};
}

// The keys must be those that DeviceJson writes, plus the friendlyName added by RunInfo; a
// misspelt key would drop its line without a message.
void PrintDevice(const nlohmann::json& device) {
    for (const auto& [key, title] : {std::pair{"deviceClass", "Device class"}, std::pair{"userDefinedName", "Name"},
                                     std::pair{"modelName", "Model"}, std::pair{"serialNumber", "Serial number"},
                                     std::pair{"friendlyName", "Friendly name"}, std::pair{"ipAddress", "IP address"},
                                     std::pair{"macAddress", "MAC address"}}) {
        if (!device.contains(key)) continue;  // an address of a device that has none
        // The longest title has 13 characters, 14 with the colon, so a width of 15 leaves at least
        // one space before the value.
        std::printf("%-15s%s\n", (std::string(title) + ":").c_str(), Printable(device[key].get<std::string>()).c_str());
    }
}

// With `reasons`, each failed read follows its row, indented below the columns.
void PrintFeatures(const std::vector<std::pair<const Feature*, FeatureReport>>& features, bool reasons) {
    std::vector<TableRow> rows = {{"FEATURE", "ACCESS", "MIN", "MAX", "INCREMENT", "VALUE", "OFFERED"}};
    for (const auto& [feature, report] : features) rows.push_back(FeatureRow(*feature, report));
    const std::vector<std::string> lines = LineUpColumns(rows);
    std::printf("\n%s\n", lines[0].c_str());
    // lines[0] is the header, so the feature at index i has its text at i + 1.
    for (std::size_t i = 0; i < features.size(); ++i) {
        std::printf("%s\n", lines[i + 1].c_str());
        if (!reasons) continue;
        for (const Field& field : kFields) {
            const Reading& reading = features[i].second.*field.reading;
            if (!reading.error.empty()) std::printf("    %s: %s\n", field.key, Printable(reading.error).c_str());
        }
    }
}

// Collects everything while the camera is open and prints after Close, so the output needs only
// memory. A failed read is part of a report and does not change the exit code.
int RunInfo(const InfoOptions& options, bool verbose) {
    const ChosenCamera chosen = DetectRequiredCamera(options.camera);
    InstantCameraWrapperBase* camera = chosen.camera.get();
    camera->Open();

    nlohmann::json device = DeviceJson(chosen.device);
    // Added here because DeviceJson does not write it; the JSON of orvcam list therefore lacks
    // this key.
    device["friendlyName"] = chosen.device.friendlyName;
    const CameraRows rows(*camera);
    std::vector<std::pair<const Feature*, FeatureReport>> features;
    // The list keeps pointers to the features, and rows stays in scope until the output is done.
    for (const Feature* feature : rows.All()) features.emplace_back(feature, feature->report(*camera));
    camera->Close();

    if (options.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [feature, report] : features) list.push_back(FeatureJson(*feature, report));
        const nlohmann::json document = {{"device", device}, {"features", list}};
        std::puts(JsonText(document).c_str());
    } else {
        PrintDevice(device);
        PrintFeatures(features, verbose);
    }
    return kExitSuccess;
}

}  // namespace

Command AddInfoCommand(CLI::App& app) {
    CLI::App* parser = app.add_subcommand(
        "info",
        "Show the camera's device information and every feature with access, range, increment, value and the "
        "entries an enumeration offers");
    // The command runs after this function has returned, and the parser writes through references
    // into these options. The copy of the pointer in the returned lambda keeps them alive until
    // then.
    auto options = std::make_shared<InfoOptions>();
    AddCameraOptions(*parser, options->camera);
    parser->add_flag("--json", options->json, "Print a JSON document for scripts instead of a table");
    parser->footer(
        "A feature that is missing or cannot be read shows \"not available\", a range that cannot be read \"?\";\n"
        "--verbose adds the reasons, --json has them under \"errors\". OFFERED: the entries the camera offers\n"
        "(enumerations that can tell).\n"
        "Examples:\n  orvcam info\n  orvcam info \"Line Camera\" --json\n  orvcam info --emulate --verbose");
    // The program's --verbose, which may stand after the subcommand too.
    const CLI::Option* verbose = app.get_option("--verbose");
    // The count is taken when the command runs, since nothing is parsed yet at this point. The
    // option itself must already be registered on app, because get_option throws for an unknown
    // name.
    return {parser, [options, verbose] { return RunInfo(*options, verbose->count() > 0); }};
}

}  // namespace OrvCam
