// Every parameter getter of the camera interface in one table, made from the public list
// (orvpylonwrapper3x/parameterlist.h): its name, its kind and how to read and write it. The
// camera's other features get rows of the same form once a camera is there (camerarows.h).
// `info` reads every row; `--set FEATURE=VALUE` finds its row here or among the camera's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "errors.h"
#include "orvpylonwrapper3x/orvexception.h"

class InstantCameraWrapperBase;

namespace OrvCam {

enum class FeatureKind { Integer, Float, Boolean, Enumeration, String, Command };

const char* KindName(FeatureKind kind);

// A name of the library's vocabulary of an enumeration, without its prefix ("Mono8" for
// PixelFormat_Mono8), and its number.
struct VocabularyEntry {
    const char* name;
    std::int32_t value;
};

// What one read of a feature gave: a value (null when the kind has none), or the text of the
// exception that stopped it.
struct Reading {
    nlohmann::json value;
    std::string error;
};

// The read's value, or the text of the library's exception that stopped it.
template <typename Read>
Reading TryReading(Read read) {
    try {
        return Reading{nlohmann::json(read()), {}};
    } catch (const Orvane::COrvException& error) {
        return Reading{nullptr, DescribeException(error)};
    }
}

struct FeatureReport {
    Reading implemented;
    Reading readable;
    Reading writable;
    Reading value;         // enumerations: the vocabulary name
    Reading min;           // integers and floats
    Reading max;           // integers and floats
    Reading increment;     // integers, and floats that have one
    Reading offered;       // enumerations that can tell: the vocabulary names the camera offers now
    std::string unit;      // the camera's rows: as the camera gives it
    std::string category;  // the camera's rows: the category that shows the feature
};

// A value parsed for its feature: integers, floats, booleans, enumerations by their number,
// strings.
using FeatureValue = std::variant<std::int64_t, double, bool, std::int32_t, std::string>;

struct Feature {
    const char* name;
    FeatureKind kind;
    const VocabularyEntry* vocabulary;  // enumerations only, else null
    std::size_t vocabularySize;
    std::function<FeatureReport(InstantCameraWrapperBase& camera)> report;
    // Commands: executes it. Empty: a constant.
    std::function<void(InstantCameraWrapperBase& camera, const FeatureValue& value)> put;

    // Commands are run by `orvcam execute`, never set.
    bool IsSettable() const { return put != nullptr && kind != FeatureKind::Command; }
};

// In the order of the camera interface.
const std::vector<Feature>& FeatureTable();

// The row of the feature of that name (in any letter case), constants included; null when
// there is none.
const Feature* FindFeature(const std::string& name);

// The names of every feature, separated by ", ": for messages about an unknown one.
std::string FeatureNames();

// A value as FEATURE=VALUE takes it back: a number or boolean as JSON writes it (round-trip
// exact for floats), an enumeration by its vocabulary name.
std::string ValueText(const nlohmann::json& value);

// A FEATURE=VALUE argument checked against the table; one that names no row of it waits for
// the camera (feature null, value unset), whose rows then check it (ResolveSetting).
struct Setting {
    const Feature* feature;
    std::string name;  // as given
    std::string text;
    FeatureValue value;
};

// UsageError for an argument without "=", a constant feature, or a value the feature cannot
// take; the message lists the accepted names.
Setting ParseSetting(const std::string& argument);
std::vector<Setting> ParseSettings(const std::vector<std::string>& arguments);
// The setting for the row, its text checked by the row's kind (UsageError as ParseSetting).
Setting SettingFor(const Feature& feature, const std::string& text);

// The accepted feature names for the messages about an unknown one.
std::string SettableNames(const std::vector<const Feature*>& rows);

// Writes the settings in the given order, those waiting for the camera found among its
// features first (UsageError for a name it lacks too); the first refusal leaves as the
// library's exception.
void ApplySettings(InstantCameraWrapperBase& camera, const std::vector<Setting>& settings);

}  // namespace OrvCam
