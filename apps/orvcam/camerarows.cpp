#include "camerarows.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "errors.h"
#include "orvpylonwrapper3x/orvfeatures.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"

namespace OrvCam {
namespace {

// The camera's features that a table row reads and writes under a name of the library's.
constexpr const char* kBehindTableRows[] = {"TestImageSelector"};

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasTableRow(const std::string& name) {
    return FindFeature(name) != nullptr || std::any_of(std::begin(kBehindTableRows), std::end(kBehindTableRows),
                                                       [&name](const char* behind) { return name == behind; });
}

FeatureKind KindOf(Orvane::FeatureKind kind) {
    switch (kind) {
    case Orvane::FeatureKind::Integer:
        return FeatureKind::Integer;
    case Orvane::FeatureKind::Float:
        return FeatureKind::Float;
    case Orvane::FeatureKind::Boolean:
        return FeatureKind::Boolean;
    case Orvane::FeatureKind::Enumeration:
        return FeatureKind::Enumeration;
    case Orvane::FeatureKind::String:
        return FeatureKind::String;
    case Orvane::FeatureKind::Command:
        break;
    }
    return FeatureKind::Command;
}

// What the camera says of the feature now, as the table's rows report theirs.
FeatureReport Report(InstantCameraWrapperBase& camera, const std::string& name, FeatureKind kind) {
    const Orvane::CameraFeatures features = Orvane::Features(camera);
    FeatureReport report;
    Orvane::FeatureInfo info;
    report.implemented = TryReading([&] {
        info = features.Describe(name);
        return info.access != Orvane::FeatureAccess::NotImplemented;
    });
    if (!report.implemented.error.empty()) return report;
    const bool readable =
        info.access == Orvane::FeatureAccess::ReadOnly || info.access == Orvane::FeatureAccess::ReadWrite;
    report.readable.value = readable;
    report.writable.value =
        info.access == Orvane::FeatureAccess::WriteOnly || info.access == Orvane::FeatureAccess::ReadWrite;
    report.unit = info.unit;
    report.category = info.category;
    if (info.integerMin) report.min.value = *info.integerMin;
    if (info.integerMax) report.max.value = *info.integerMax;
    if (info.integerIncrement) report.increment.value = *info.integerIncrement;
    if (info.floatMin) report.min.value = *info.floatMin;
    if (info.floatMax) report.max.value = *info.floatMax;
    if (info.floatIncrement) report.increment.value = *info.floatIncrement;
    if (!readable) return report;
    switch (kind) {
    case FeatureKind::Integer:
        report.value = TryReading([&] { return features.GetInteger(name); });
        break;
    case FeatureKind::Float:
        report.value = TryReading([&] { return features.GetFloat(name); });
        break;
    case FeatureKind::Boolean:
        report.value = TryReading([&] { return features.GetBoolean(name); });
        break;
    case FeatureKind::Enumeration:
        report.value = TryReading([&] { return features.GetEnumeration(name); });
        break;
    case FeatureKind::String:
        report.value = TryReading([&] { return features.GetString(name); });
        break;
    case FeatureKind::Command:
        break;
    }
    return report;
}

void Put(InstantCameraWrapperBase& camera, const std::string& name, const std::vector<std::string>& entries,
         FeatureKind kind, const FeatureValue& value) {
    const Orvane::CameraFeatures features = Orvane::Features(camera);
    switch (kind) {
    case FeatureKind::Integer:
        features.SetInteger(name, std::get<std::int64_t>(value));
        break;
    case FeatureKind::Float:
        features.SetFloat(name, std::get<double>(value));
        break;
    case FeatureKind::Boolean:
        features.SetBoolean(name, std::get<bool>(value));
        break;
    case FeatureKind::Enumeration:
        features.SetEnumeration(name, entries.at(static_cast<std::size_t>(std::get<std::int32_t>(value))));
        break;
    case FeatureKind::String:
        features.SetString(name, std::get<std::string>(value));
        break;
    case FeatureKind::Command:
        features.Execute(name);
        break;
    }
}

}  // namespace

CameraRows::CameraRows(InstantCameraWrapperBase& camera) {
    for (const Feature& feature : FeatureTable()) m_all.push_back(&feature);
    for (const Orvane::FeatureInfo& info : Orvane::Features(camera).List()) {
        if (HasTableRow(info.name)) continue;
        CameraRow& row = m_rows.emplace_back();
        row.name = info.name;
        row.entries = info.entries;
        for (std::size_t index = 0; index < row.entries.size(); ++index)
            row.vocabulary.push_back({row.entries[index].c_str(), static_cast<std::int32_t>(index)});
        const FeatureKind kind = KindOf(info.kind);
        const std::string& name = row.name;  // lives as long as the row
        const std::vector<std::string>& entries = row.entries;
        row.feature = Feature{row.name.c_str(),
                              kind,
                              row.vocabulary.empty() ? nullptr : row.vocabulary.data(),
                              row.vocabulary.size(),
                              [&name, kind](InstantCameraWrapperBase& on) { return Report(on, name, kind); },
                              [&name, &entries, kind](InstantCameraWrapperBase& on, const FeatureValue& value) {
                                  Put(on, name, entries, kind, value);
                              }};
        m_all.push_back(&row.feature);
    }
}

const Feature* CameraRows::Find(const std::string& name) const {
    const auto found =
        std::find_if(m_all.begin(), m_all.end(), [&name](const Feature* row) { return SameName(name, row->name); });
    return found == m_all.end() ? nullptr : *found;
}

std::string RowNames(const CameraRows& rows) {
    std::string names;
    for (const Feature* row : rows.All()) names += (names.empty() ? "" : ", ") + std::string(row->name);
    return names;
}

std::vector<Setting> ResolveSettings(const CameraRows& rows, const std::vector<Setting>& settings) {
    std::vector<Setting> resolved;
    resolved.reserve(settings.size());
    for (const Setting& setting : settings) {
        if (setting.feature) {
            resolved.push_back(setting);
            continue;
        }
        const Feature* row = rows.Find(setting.name);
        if (!row)
            throw UsageError("unknown feature '" + setting.name + "' (accepted: " + SettableNames(rows.All()) + ")");
        if (row->kind == FeatureKind::Command)
            throw UsageError(std::string(row->name) + " is a command: orvcam execute runs it");
        resolved.push_back(SettingFor(*row, setting.text));
    }
    return resolved;
}

}  // namespace OrvCam
