// Every parameter getter of the camera interface in one table, made from the public list
// (orvpylonwrapper3x/parameterlist.h): its name, its kind and how to read and write it.
// `info` reads every row; `--set FEATURE=VALUE` finds its row here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

class InstantCameraWrapperBase;

namespace OrvCam {

enum class FeatureKind { Integer, Float, Boolean, Enumeration };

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

struct FeatureReport {
    Reading implemented;
    Reading readable;
    Reading writable;
    Reading value;      // enumerations: the vocabulary name
    Reading min;        // integers and floats
    Reading max;        // integers and floats
    Reading increment;  // integers, and floats that have one
    Reading offered;    // enumerations that can tell: the vocabulary names the camera offers now
};

// A value parsed for its feature: integers, floats, booleans, enumerations by their number.
using FeatureValue = std::variant<std::int64_t, double, bool, std::int32_t>;

struct Feature {
    const char* name;
    FeatureKind kind;
    const VocabularyEntry* vocabulary;  // enumerations only, else null
    std::size_t vocabularySize;
    FeatureReport (*report)(InstantCameraWrapperBase& camera);
    void (*put)(InstantCameraWrapperBase& camera, const FeatureValue& value);  // null: a constant

    bool IsSettable() const { return put != nullptr; }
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

// A FEATURE=VALUE argument checked against the table.
struct Setting {
    const Feature* feature;
    std::string text;
    FeatureValue value;
};

// UsageError for an argument without "=", an unknown or constant feature, or a value the
// feature cannot take; the message lists the accepted names.
Setting ParseSetting(const std::string& argument);
std::vector<Setting> ParseSettings(const std::vector<std::string>& arguments);

// Writes the settings in the given order through the parameter objects; the first refusal
// leaves as the library's exception.
void ApplySettings(InstantCameraWrapperBase& camera, const std::vector<Setting>& settings);

}  // namespace OrvCam
