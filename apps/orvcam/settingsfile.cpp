/*
 * Turns the settings of a camera into a JSON document and back. Saving starts in CaptureSettings,
 * which asks each settable row for a report and keeps the values that can be read and written, and
 * ends in WriteSettingsFile. Loading starts in ReadSettingsFile, which checks the format, version
 * and camera before the entries. Both directions pass values through SettingFromJson, so a
 * captured value has met the same checks as one read from a file. Errors about a file's content
 * leave as a UsageError.
 */
#include "settingsfile.h"

#include <cstring>
#include <iterator>

#include <algorithm>
#include <type_traits>
#include <variant>

#include "errors.h"
#include "filewriting.h"
#include "jsonfile.h"

namespace OrvCam {
namespace {

// A reading that failed or holds something other than a boolean counts as false; the order of the
// tests keeps get<bool>() from throwing on another type.
bool IsTrue(const Reading& reading) {
    return reading.error.empty() && reading.value.is_boolean() && reading.value.get<bool>();
}

const char* ExpectedJson(FeatureKind kind) {
    switch (kind) {
    case FeatureKind::Integer:
        return "an integer";
    case FeatureKind::Float:
        return "a number";
    case FeatureKind::Boolean:
        return "true or false";
    case FeatureKind::Enumeration:
        return "a name in quotes";
    case FeatureKind::String:
        return "a text in quotes";
    case FeatureKind::Command:
        break;
    }
    return "nothing";
}

// An integer feature takes 640 but not 640.0, which JSON holds as a float; a float feature takes
// both. A command has no value, so every JSON value is refused for it.
bool HasJsonType(FeatureKind kind, const nlohmann::json& value) {
    switch (kind) {
    case FeatureKind::Integer:
        return value.is_number_integer();
    case FeatureKind::Float:
        return value.is_number();
    case FeatureKind::Boolean:
        return value.is_boolean();
    case FeatureKind::Enumeration:
    case FeatureKind::String:
        return value.is_string();
    case FeatureKind::Command:
        break;
    }
    return false;
}

// The user-defined name tells cameras apart: a file of one camera must not name another alike.
constexpr const char* kIdentityFeatures[] = {"DeviceUserID"};

bool IsIdentity(const char* name) {
    return std::any_of(std::begin(kIdentityFeatures), std::end(kIdentityFeatures),
                       [name](const char* identity) { return std::strcmp(name, identity) == 0; });
}

constexpr const char* kFileKind = "settings file";  // how messages name the file

[[noreturn]] void Malformed(const std::filesystem::path& path, const std::string& problem) {
    throw UsageError(std::string(kFileKind) + " " + path.string() + ": " + problem);
}

// The type must match exactly, with no conversion. The result refers into object, which must
// outlive it.
const nlohmann::json& Member(const std::filesystem::path& path, const nlohmann::json& object, const char* key,
                             nlohmann::json::value_t type, const char* expected) {
    const auto found = object.find(key);
    if (found == object.end()) Malformed(path, std::string("\"") + key + "\" is missing");
    if (found->type() != type) Malformed(path, std::string("\"") + key + "\" must be " + expected);
    return *found;
}

SettingsCamera CameraOf(const std::filesystem::path& path, const nlohmann::json& camera) {
    const auto text = [&](const char* key) {
        return Member(path, camera, key, nlohmann::json::value_t::string, "a string").get<std::string>();
    };
    // The order must be that of SettingsCamera's fields: all three are strings, so a swap would
    // still compile.
    return {text("deviceClass"), text("modelName"), text("serialNumber")};
}

}  // namespace

std::string ProblemNames(const std::vector<FeatureProblem>& problems) {
    std::string names;
    for (const FeatureProblem& problem : problems) names += (names.empty() ? "" : ", ") + problem.feature;
    return names;
}

SettingsFile ReadSettingsFile(const std::filesystem::path& path) {
    const nlohmann::json document = ReadJsonFile(path, kFileKind);
    if (!document.is_object()) Malformed(path, "not a JSON object");
    const auto format = document.find("format");
    // A format that is not a string compares unequal and is refused here as well.
    if (format == document.end() || *format != kSettingsFormat)
        Malformed(path, std::string("not an orvcam settings file (\"format\" must be \"") + kSettingsFormat + "\")");
    const auto version = document.find("version");
    if (version == document.end() || *version != kSettingsVersion)
        Malformed(path, "version " + (version == document.end() ? std::string("missing") : QuoteJson(*version)) +
                            " is not " + std::to_string(kSettingsVersion) + ", the one this orvcam reads");

    SettingsFile file;
    file.camera = CameraOf(path, Member(path, document, "camera", nlohmann::json::value_t::object, "an object"));
    const nlohmann::json& features = Member(path, document, "features", nlohmann::json::value_t::object, "an object");
    // nlohmann::json keeps its keys sorted, so the settings come out in order of name, not in the
    // order of the file; PlanLoad arranges the writes later.
    for (const auto& [name, value] : features.items()) {
        const Feature* feature = FindFeature(name);
        // Not an error yet: without the camera nobody can tell whether it has such a feature.
        // ApplySettingsFile looks the name up in the camera's rows and reports constants and
        // unknown names.
        if (!feature || !feature->IsSettable()) {
            file.cameraEntries.push_back({name, value});
            continue;
        }
        // Compares the table rows, not the spellings: "Width" and "width" are different JSON keys
        // but find the same feature, and one value would silently override the other.
        const bool twice = std::any_of(file.settings.begin(), file.settings.end(),
                                       [feature](const Setting& setting) { return setting.feature == feature; });
        if (twice) Malformed(path, "entry \"" + name + "\": " + feature->name + " is given twice");
        try {
            file.settings.push_back(SettingFromJson(*feature, value));
        } catch (const UsageError& error) {
            // SettingFromJson knows neither file nor entry, so its message is wrapped to name
            // both.
            Malformed(path, "entry \"" + name + "\": " + error.what());
        }
    }
    return file;
}

Setting SettingFromJson(const Feature& feature, const nlohmann::json& value) {
    if (!HasJsonType(feature.kind, value))
        throw UsageError(std::string("expected ") + ExpectedJson(feature.kind) + ", not " + QuoteJson(value));
    // The value goes back to text because SettingFor parses the text form; the type check must
    // come first, since text no longer shows whether 640 was a number or a quoted string.
    return SettingFor(feature, ValueText(value));
}

nlohmann::json JsonValue(const Setting& setting) {
    return std::visit(
        [&setting](auto value) -> nlohmann::json {
            // Has to be decided at compile time: the lambda is instantiated for every alternative
            // of the variant, and the vocabulary lookup is meant for std::int32_t alone. A number
            // without a vocabulary entry is returned as it is.
            if constexpr (std::is_same_v<decltype(value), std::int32_t>) {
                const Feature& feature = *setting.feature;
                const VocabularyEntry* end = feature.vocabulary + feature.vocabularySize;
                const VocabularyEntry* entry = std::find_if(
                    feature.vocabulary, end, [value](const VocabularyEntry& known) { return known.value == value; });
                if (entry != end) return entry->name;
            }
            return value;
        },
        setting.value);
}

void WriteSettingsFile(const std::filesystem::path& path, const SettingsFile& file, bool replace) {
    // In the order of the table and with the format first, for a reader of the file.
    nlohmann::ordered_json features = nlohmann::ordered_json::object();
    for (const Setting& setting : file.settings) features[setting.feature->name] = JsonValue(setting);
    const nlohmann::ordered_json document = {{"format", kSettingsFormat},
                                             {"version", kSettingsVersion},
                                             {"camera",
                                              {{"deviceClass", file.camera.deviceClass},
                                               {"modelName", file.camera.modelName},
                                               {"serialNumber", file.camera.serialNumber}}},
                                             {"features", features}};
    // Bytes that are not valid UTF-8, as a camera's string might hold, become replacement
    // characters; the default handler would throw instead.
    const std::string text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    WriteAtomically(
        path, [&text](const auto& to, const auto& name) { WriteBytes(to, name, text.data(), text.size()); },
        replace ? ExistingFile::Replace : ExistingFile::Keep);
}

// The settings keep pointers to the features of rows, and WriteSettingsFile follows them, so rows
// must live until the file is written.
CapturedSettings CaptureSettings(InstantCameraWrapperBase& camera, const CameraRows& rows,
                                 const Orvane::DeviceListEntry& device) {
    CapturedSettings captured;
    captured.file.camera = {device.deviceClass, device.modelName, device.serialNumber};
    for (const Feature* row : rows.All()) {
        const Feature& feature = *row;
        if (!feature.IsSettable() || IsIdentity(feature.name)) continue;
        const FeatureReport report = feature.report(camera);
        const Reading* failed = nullptr;
        // Keeps the first failure of the three, in this order. A failed query is reported as
        // unreadable, whereas a plain "no" to any of them below just leaves the feature out.
        for (const Reading* reading : {&report.implemented, &report.readable, &report.writable}) {
            if (!failed && !reading->error.empty()) failed = reading;
        }
        if (failed) {
            captured.unreadable.push_back({feature.name, failed->error});
            continue;
        }
        if (!IsTrue(report.implemented) || !IsTrue(report.readable) || !IsTrue(report.writable)) continue;
        if (!report.value.error.empty()) {
            captured.unreadable.push_back({feature.name, report.value.error});
            continue;
        }
        try {
            captured.file.settings.push_back(SettingFromJson(feature, report.value.value));
        } catch (const UsageError& error) {  // a value outside the library's vocabulary
            captured.unreadable.push_back({feature.name, error.what()});
        }
    }
    return captured;
}

// One differing field is enough, so a second camera of the same model is told apart by its serial
// number.
std::string CameraMismatch(const SettingsFile& file, const Orvane::DeviceListEntry& device) {
    const SettingsCamera& saved = file.camera;
    if (saved.deviceClass == device.deviceClass && saved.modelName == device.modelName &&
        saved.serialNumber == device.serialNumber)
        return {};
    const auto describe = [](const std::string& model, const std::string& deviceClass, const std::string& serial) {
        return "'" + model + "' (" + deviceClass + ", serial " + serial + ")";
    };
    return "the settings were saved from " + describe(saved.modelName, saved.deviceClass, saved.serialNumber) +
           ", this camera is " + describe(device.modelName, device.deviceClass, device.serialNumber);
}

}  // namespace OrvCam
