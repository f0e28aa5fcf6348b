/*
 * Builds the table of the camera interface's features and turns FEATURE=VALUE text into writes to
 * a camera. The public parameter list is expanded twice: first into name arrays for the
 * enumerations, then into rows whose functions are templates fixed to one getter. A row's report
 * function keeps each library error beside the field it stopped, so one failure does not end the
 * report. For writing, the row's kind decides how text is parsed into a variant, and the row's put
 * function takes out the matching alternative. A setting points at its row, so the row must
 * outlive it.
 */
#include "featuretable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <utility>

#include "camerarows.h"
#include "errors.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"
#include "orvpylonwrapper3x/parameterlist.h"

namespace OrvCam {
namespace {

// ---- the vocabularies of the enumeration rows, k<name> ----

#define ORVCAM_ENTRY(Name, Entry) VocabularyEntry{#Entry, Name##_##Entry},
// The arrays have static storage, which lets them serve as reference template arguments of
// ReportEnumeration and Enumeration further down.
#define ORVCAM_VOCABULARY_Enumeration(Name) constexpr VocabularyEntry k##Name[] = {ORV_VOCABULARY_##Name(ORVCAM_ENTRY)};
// These kinds have no names to list and expand to nothing. A kind used in the list still needs its
// macro here and among the row macros; without it the pasted name would stay in the code and fail
// to compile.
#define ORVCAM_VOCABULARY_Integer(Name)
#define ORVCAM_VOCABULARY_Float(Name)
#define ORVCAM_VOCABULARY_Boolean(Name)
#define ORVCAM_VOCABULARY_TestImage(Name)
#define ORVCAM_VOCABULARY_MaxTestImage(Name)
#define ORVCAM_VOCABULARY(Kind, Getter, Interface, Name) ORVCAM_VOCABULARY_##Kind(Name)
ORV_PARAMETER_LIST(ORVCAM_VOCABULARY)
#undef ORVCAM_VOCABULARY
#undef ORVCAM_VOCABULARY_MaxTestImage
#undef ORVCAM_VOCABULARY_TestImage
#undef ORVCAM_VOCABULARY_Boolean
#undef ORVCAM_VOCABULARY_Float
#undef ORVCAM_VOCABULARY_Integer
#undef ORVCAM_VOCABULARY_Enumeration
#undef ORVCAM_ENTRY

// ---- reading ----

bool IsTrue(const Reading& reading) {
    // A failed read counts as not true, so a feature whose IsImplemented threw is treated like one
    // the camera lacks. The type is checked first because get<bool> throws on a null value.
    return reading.error.empty() && reading.value.is_boolean() && reading.value.get<bool>();
}

// The parameter object of the getter Get, taken anew for each read so that a failing getter
// shows in the field that needed it.
template <auto Get>
auto& Parameter(InstantCameraWrapperBase& camera) {
    return (camera.*Get)();
}

// Three separate reads, so an error in one leaves the other two answers intact. TryReading catches
// the library's exception alone; anything else leaves the report.
template <auto Get>
FeatureReport ReportAccess(InstantCameraWrapperBase& camera) {
    FeatureReport report;
    report.implemented = TryReading([&] { return Parameter<Get>(camera).IsImplemented(); });
    report.readable = TryReading([&] { return Parameter<Get>(camera).IsReadable(); });
    report.writable = TryReading([&] { return Parameter<Get>(camera).IsWritable(); });
    return report;
}

// Integers and floats: value and range; nothing more is read of a feature the camera lacks.
template <auto Get>
FeatureReport ReportNumber(InstantCameraWrapperBase& camera) {
    FeatureReport report = ReportAccess<Get>(camera);
    if (!IsTrue(report.implemented)) return report;
    report.value = TryReading([&] { return Parameter<Get>(camera).GetValue(); });
    report.min = TryReading([&] { return Parameter<Get>(camera).GetMinValue(); });
    report.max = TryReading([&] { return Parameter<Get>(camera).GetMaxValue(); });
    using Wrapper = std::remove_reference_t<decltype(Parameter<Get>(camera))>;
    // Decided at compile time, since HasIncrement is asked of float parameters only; integers go
    // straight to GetIncrement.
    if constexpr (std::is_base_of_v<FloatWrapper, Wrapper>) {
        // Three outcomes: an error is kept in the increment field, true leads to reading the
        // increment, and false leaves the field null without an error, meaning that the float has
        // no increment.
        const Reading hasIncrement = TryReading([&] { return Parameter<Get>(camera).HasIncrement(); });
        if (!hasIncrement.error.empty())
            report.increment = hasIncrement;
        else if (IsTrue(hasIncrement))
            report.increment = TryReading([&] { return Parameter<Get>(camera).GetIncrement(); });
    } else {
        report.increment = TryReading([&] { return Parameter<Get>(camera).GetIncrement(); });
    }
    return report;
}

template <auto Get>
FeatureReport ReportBoolean(InstantCameraWrapperBase& camera) {
    FeatureReport report = ReportAccess<Get>(camera);
    if (IsTrue(report.implemented)) report.value = TryReading([&] { return Parameter<Get>(camera).GetValue(); });
    return report;
}

// Takes the array by reference so that its length N is known to the loop. If two names share a
// number, the first in the list is given.
template <std::size_t N>
std::string NameOf(const VocabularyEntry (&vocabulary)[N], std::int32_t value) {
    for (const VocabularyEntry& entry : vocabulary) {
        if (entry.value == value) return entry.name;
    }
    return std::to_string(value);  // a number the library's vocabulary has no name for
}

template <auto Get, const auto& Vocabulary>
FeatureReport ReportEnumeration(InstantCameraWrapperBase& camera) {
    FeatureReport report = ReportAccess<Get>(camera);
    if (!IsTrue(report.implemented)) return report;
    report.value =
        TryReading([&] { return NameOf(Vocabulary, static_cast<std::int32_t>(Parameter<Get>(camera).GetValue())); });
    using Wrapper = std::remove_reference_t<decltype(Parameter<Get>(camera))>;
    using Value = decltype(std::declval<Wrapper&>().GetValue());
    // Only wrappers that can be asked for single values have HasValue. For the others this block
    // is not compiled and offered stays null, which differs from an empty array: that one means no
    // name is offered now.
    if constexpr (std::is_base_of_v<SelectableEnumerationWrapper<Value>, Wrapper>) {
        // The whole list is one read: if HasValue throws for one entry, the names gathered so far
        // are dropped and the error text stands in their place.
        report.offered = TryReading([&] {
            nlohmann::json names = nlohmann::json::array();
            for (const VocabularyEntry& entry : Vocabulary) {
                if (Parameter<Get>(camera).HasValue(static_cast<Value>(entry.value))) names.push_back(entry.name);
            }
            return names;
        });
    }
    return report;
}

// ---- writing ----

template <auto Get>
void PutInteger(InstantCameraWrapperBase& camera, const FeatureValue& value) {
    // std::get throws std::bad_variant_access for another alternative. ParseValue returns
    // std::int64_t for this kind, so the type here and the one there must change together; the
    // same holds for the put functions below.
    Parameter<Get>(camera).PutValue(std::get<std::int64_t>(value));
}

template <auto Get>
void PutFloat(InstantCameraWrapperBase& camera, const FeatureValue& value) {
    Parameter<Get>(camera).PutValue(std::get<double>(value));
}

template <auto Get>
void PutBoolean(InstantCameraWrapperBase& camera, const FeatureValue& value) {
    Parameter<Get>(camera).PutValue(std::get<bool>(value));
}

template <auto Get>
void PutEnumeration(InstantCameraWrapperBase& camera, const FeatureValue& value) {
    using Wrapper = std::remove_reference_t<decltype(Parameter<Get>(camera))>;
    using Value = decltype(std::declval<Wrapper&>().GetValue());
    // The number goes back to the enumeration type that GetValue returns, the reverse of the cast
    // in ReportEnumeration.
    Parameter<Get>(camera).PutValue(static_cast<Value>(std::get<std::int32_t>(value)));
}

// ---- the rows ----

template <auto Get>
Feature Integer(const char* name) {
    return {name, FeatureKind::Integer, nullptr, 0, &ReportNumber<Get>, &PutInteger<Get>};
}

// A library constant: read like an integer, never written (its PutValue would ignore the value).
template <auto Get>
Feature Constant(const char* name) {
    // The null put is what marks the row as a constant: IsSettable is false for it, and
    // ParseSetting refuses it before any write.
    return {name, FeatureKind::Integer, nullptr, 0, &ReportNumber<Get>, nullptr};
}

template <auto Get>
Feature Float(const char* name) {
    return {name, FeatureKind::Float, nullptr, 0, &ReportNumber<Get>, &PutFloat<Get>};
}

template <auto Get>
Feature Boolean(const char* name) {
    return {name, FeatureKind::Boolean, nullptr, 0, &ReportBoolean<Get>, &PutBoolean<Get>};
}

template <auto Get, const auto& Vocabulary>
Feature Enumeration(const char* name) {
    // The array decays to a pointer in the row, so its length has to be stored next to it.
    return {name,
            FeatureKind::Enumeration,
            Vocabulary,
            std::size(Vocabulary),
            &ReportEnumeration<Get, Vocabulary>,
            &PutEnumeration<Get>};
}

using C = InstantCameraWrapperBase;

// One row per getter of the public list, in its order: the test image reads and writes as an
// integer, the highest test-image number as a constant.
#define ORVCAM_ROW_Integer(Getter, Name) Integer<&C::Getter>(#Name),
#define ORVCAM_ROW_Float(Getter, Name) Float<&C::Getter>(#Name),
#define ORVCAM_ROW_Boolean(Getter, Name) Boolean<&C::Getter>(#Name),
// Pastes the name of the array made by the first expansion, so both expansions must see the same
// Name.
#define ORVCAM_ROW_Enumeration(Getter, Name) Enumeration<&C::Getter, k##Name>(#Name),
// Stands without parameters: it is replaced by the other macro's name, which then takes the
// arguments that follow it.
#define ORVCAM_ROW_TestImage ORVCAM_ROW_Integer
#define ORVCAM_ROW_MaxTestImage(Getter, Name) Constant<&C::Getter>(#Name),
#define ORVCAM_ROW(Kind, Getter, Interface, Name) ORVCAM_ROW_##Kind(Getter, Name)
std::vector<Feature> MakeTable() { return {ORV_PARAMETER_LIST(ORVCAM_ROW)}; }
#undef ORVCAM_ROW
#undef ORVCAM_ROW_MaxTestImage
#undef ORVCAM_ROW_TestImage
#undef ORVCAM_ROW_Enumeration
#undef ORVCAM_ROW_Boolean
#undef ORVCAM_ROW_Float
#undef ORVCAM_ROW_Integer

// ---- parsing ----

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    const std::string other = b;
    // The sizes must be compared first, because this form of equal reads as many characters from
    // the second text as the first one has. The casts are needed since tolower is undefined for
    // negative char values.
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Collects pointers because SettableNames takes them, which lets it serve rows from other places
// than this table.
std::string SettableFeatureNames() {
    std::vector<const Feature*> rows;
    for (const Feature& feature : FeatureTable()) rows.push_back(&feature);
    return SettableNames(rows);
}

std::string VocabularyNames(const Feature& feature) {
    std::string names;
    for (std::size_t i = 0; i < feature.vocabularySize; ++i)
        names += (i ? ", " : "") + std::string(feature.vocabulary[i].name);
    return names;
}

// Marked noreturn, so the cases of ParseValue that end in this call neither fall into the next
// case nor need a return.
[[noreturn]] void RefuseValue(const Feature& feature, const std::string& text, const std::string& accepted) {
    throw UsageError("invalid value '" + text + "' for " + feature.name + " (accepted: " + accepted + ")");
}

// Returns the alternative that the put function of the same kind expects. Text that does not fit
// the kind as a whole ends in a UsageError naming what is accepted.
FeatureValue ParseValue(const Feature& feature, const std::string& text) {
    switch (feature.kind) {
    case FeatureKind::Integer: {
        std::int64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character it cannot use, so at != end refuses "12abc" and
        // "1.5". It skips no blanks and takes no plus sign, so " 5" and "+5" are refused too. A
        // number beyond 64 bits sets the error.
        if (text.empty() || error != std::errc() || at != end) RefuseValue(feature, text, "an integer");
        return value;
    }
    case FeatureKind::Float: {
        // strtod rather than from_chars: it takes the forms users type ("1e3", "+2.5") alike.
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it, so an older ERANGE would
        // otherwise refuse a good number.
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        // The end check refuses trailing text such as "2.5x". "1e999" is refused through ERANGE,
        // and "inf" and "nan", which strtod accepts, through isfinite.
        if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
            RefuseValue(feature, text, "a finite number");
        return value;
    }
    case FeatureKind::Boolean:
        if (text == "1" || EqualsIgnoringCase(text, "true")) return true;
        if (text == "0" || EqualsIgnoringCase(text, "false")) return false;
        RefuseValue(feature, text, "true, false, 1, 0");
    case FeatureKind::Enumeration:
        for (std::size_t i = 0; i < feature.vocabularySize; ++i) {
            // Gives the entry's number as std::int32_t, a different alternative from the
            // std::int64_t of integers; PutEnumeration relies on that.
            if (EqualsIgnoringCase(text, feature.vocabulary[i].name)) return feature.vocabulary[i].value;
        }
        RefuseValue(feature, text, VocabularyNames(feature));
    case FeatureKind::String:
        return text;  // the camera checks the length
    case FeatureKind::Command:
        break;
    }
    // Reached for commands, which take no value.
    RefuseValue(feature, text, "nothing");
}

}  // namespace

const char* KindName(FeatureKind kind) {
    switch (kind) {
    case FeatureKind::Integer:
        return "integer";
    case FeatureKind::Float:
        return "float";
    case FeatureKind::Boolean:
        return "boolean";
    case FeatureKind::Enumeration:
        return "enumeration";
    case FeatureKind::String:
        return "string";
    case FeatureKind::Command:
        return "command";
    }
    return "unknown";
}

const std::vector<Feature>& FeatureTable() {
    // Built on the first call and never changed afterwards, so pointers to its rows, as
    // FindFeature gives out and settings keep, stay valid.
    static const std::vector<Feature> table = MakeTable();
    return table;
}

const Feature* FindFeature(const std::string& name) {
    const auto& table = FeatureTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&name](const Feature& feature) { return EqualsIgnoringCase(name, feature.name); });
    return found == table.end() ? nullptr : &*found;
}

std::string FeatureNames() {
    std::string names;
    for (const Feature& feature : FeatureTable()) names += (names.empty() ? "" : ", ") + std::string(feature.name);
    return names;
}

std::string ValueText(const nlohmann::json& value) {
    // dump would put quotes around a string, and ParseValue would then take them as part of the
    // value.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

Setting ParseSetting(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    // The first "=" separates, so "A=B=C" gives the name "A" and the text "B=C". "=5" is refused
    // for its missing name, while "A=" goes on with an empty text, which the feature's kind then
    // judges.
    if (equals == std::string::npos || equals == 0)
        throw UsageError("--set takes FEATURE=VALUE, not '" + argument + "'");
    const std::string name = argument.substr(0, equals);
    const std::string text = argument.substr(equals + 1);
    const Feature* found = FindFeature(name);
    if (!found) return Setting{nullptr, name, text, {}};
    if (!found->IsSettable())
        throw UsageError("unknown feature '" + name + "' (accepted: " + SettableFeatureNames() + ")");
    return SettingFor(*found, text);
}

// Keeps the address of the row, not a copy: the caller must keep the row alive as long as the
// setting is used.
Setting SettingFor(const Feature& feature, const std::string& text) {
    return Setting{&feature, feature.name, text, ParseValue(feature, text)};
}

std::string SettableNames(const std::vector<const Feature*>& rows) {
    std::string names;
    for (const Feature* feature : rows) {
        if (feature->IsSettable()) names += (names.empty() ? "" : ", ") + std::string(feature->name);
    }
    return names;
}

std::vector<Setting> ParseSettings(const std::vector<std::string>& arguments) {
    std::vector<Setting> settings;
    settings.reserve(arguments.size());
    // The first bad argument throws, so the caller gets either all settings or none.
    for (const std::string& argument : arguments) settings.push_back(ParseSetting(argument));
    return settings;
}

void ApplySettings(InstantCameraWrapperBase& camera, const std::vector<Setting>& settings) {
    const bool waiting =
        std::any_of(settings.begin(), settings.end(), [](const Setting& setting) { return !setting.feature; });
    if (!waiting) {
        for (const Setting& setting : settings) setting.feature->put(camera, setting.value);
        return;
    }
    const CameraRows rows(camera);  // lists the camera's features: only when a setting needs them
    // ResolveSettings finishes for the whole list before the first write, so a UsageError it
    // throws leaves the camera unchanged. A refusal by the camera during the loop does not undo
    // the writes before it. The rows are declared outside the loop so that they live until the
    // last write.
    for (const Setting& setting : ResolveSettings(rows, settings)) setting.feature->put(camera, setting.value);
}

}  // namespace OrvCam
