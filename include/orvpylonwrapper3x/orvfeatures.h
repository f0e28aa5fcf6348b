// Every feature of a camera by name, beside the parameter objects of the camera interface:
// what the camera offers (kind, access, limits, entries, unit, category), reads and writes of
// each kind, and commands. Texts are UTF-8, as the camera reports them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvexport.h"

class InstantCameraWrapperBase;

namespace Orvane {

enum class FeatureKind { Integer, Float, Boolean, Enumeration, String, Command };

enum class FeatureAccess { NotImplemented, NotAvailable, WriteOnly, ReadOnly, ReadWrite };

// One feature as the camera reports it at the time of the call. The limits are set where the
// kind has them, the feature is available and the camera can give them.
struct FeatureInfo {
    std::string name;
    FeatureKind kind = FeatureKind::Integer;
    FeatureAccess access = FeatureAccess::NotImplemented;
    std::string unit;      // integers and floats: "us", "Hz"; empty when the camera gives none
    std::string category;  // the innermost category that shows it; empty when none does
    std::optional<std::int64_t> integerMin, integerMax, integerIncrement;
    std::optional<double> floatMin, floatMax;
    std::optional<double> floatIncrement;   // where the camera gives one
    std::vector<std::string> entries;       // enumerations: every entry the camera has
    std::optional<std::int64_t> maxLength;  // strings: bytes
};

// The features of one camera object, which must outlive this view. Every call raises the
// module exception: for a name the camera lacks, a call of another kind than the feature's,
// an entry the enumeration lacks, a string longer than the camera holds (nothing is written),
// and with the SDK's text for what the camera refuses (access, range, increment).
// Writes verify the value against the camera's limits. A camera's device must be open for
// the writes of some transports (GigE Vision) to reach the camera.
class ORV_API CameraFeatures {
public:
    explicit CameraFeatures(InstantCameraWrapperBase& camera) : m_camera(&camera) {}

    // The names of every feature, sorted; categories are not features.
    std::vector<std::string> Names() const;
    // Every feature, in the order of Names.
    std::vector<FeatureInfo> List() const;
    FeatureInfo Describe(const std::string& name) const;

    std::int64_t GetInteger(const std::string& name) const;
    void SetInteger(const std::string& name, std::int64_t value) const;
    double GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, double value) const;
    bool GetBoolean(const std::string& name) const;
    void SetBoolean(const std::string& name, bool value) const;
    // The current entry's name.
    std::string GetEnumeration(const std::string& name) const;
    void SetEnumeration(const std::string& name, const std::string& entry) const;
    std::string GetString(const std::string& name) const;
    void SetString(const std::string& name, const std::string& value) const;
    void Execute(const std::string& name) const;

private:
    InstantCameraWrapperBase* m_camera;
};

// The features of a camera object that the detection functions returned; another one raises
// the module exception.
ORV_API CameraFeatures Features(InstantCameraWrapperBase& camera);

// "Integer", "Float", "Boolean", "Enumeration", "String", "Command".
ORV_API const char* FeatureKindName(FeatureKind kind);
// "NI", "NA", "WO", "RO", "RW".
ORV_API const char* FeatureAccessName(FeatureAccess access);

}  // namespace Orvane
