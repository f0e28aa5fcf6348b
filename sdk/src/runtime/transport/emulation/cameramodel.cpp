// The dependency rules of the emulated cameras, written over the generic node map.
#include "runtime/transport/emulation/cameramodel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <GenICam/GenericException.h>

namespace OrvSdk::Emulation {

// An image area along one axis: its size and offset share the axis's extent.
struct CameraModel::Region {
    // Both are feature names, looked up afresh on each pass; when the node map lacks one of them,
    // the other is still limited, with zero taken for the missing value.
    const char* size;
    const char* offset;
};

// The extent of an axis is the sensor size divided by the binning; the image and the
// auto-function area each must fit it.
struct CameraModel::Axis {
    // The three names play different parts: without the sensor the axis is left alone, without the
    // binning the divisor is 1, and the extent only reports the result.
    const char* sensor;
    const char* binning;
    const char* extent;
    Region regions[2];
};

namespace {

// With limits lifted the gain reaches the whole range of the camera's amplifier.
constexpr std::int64_t kUnlimitedGainRawMax = 1023;

// The rules overwrite these, so Settle refuses a described value for any of them before a rule
// runs.
constexpr const char* kComputedFeatures[] = {"WidthMax", "HeightMax", "ResultingFrameRateAbs"};

// Overflow needs operands of opposite sign, so the sign of b alone tells the direction: 5 minus
// the lowest 64-bit value saturates to the highest one.
std::int64_t SaturatingSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t ClampToInteger(double value, const IntegerState& integer) {
    // Written as a negated comparison so that NaN also ends at the minimum instead of reaching the
    // cast below.
    if (!(value > static_cast<double>(integer.min))) return integer.min;
    // The comparison must include equality: the largest 64-bit integer becomes 2^63 as a double,
    // and casting that back would be undefined.
    if (value >= static_cast<double>(integer.max)) return integer.max;
    return FloorToIncrement(static_cast<std::int64_t>(value), integer.min, integer.inc);
}

std::string ValueText(const NodeState& node) {
    switch (node.kind) {
    case NodeKind::Integer:
        return std::to_string(node.integer.value);
    case NodeKind::Float:
        return FormatFloat(node.floating.value);
    case NodeKind::Boolean:
        return node.boolean ? "true" : "false";
    case NodeKind::Enumeration:
        return node.enumeration.entries.at(node.enumeration.current).symbolic;
    case NodeKind::String:
        return node.text.value;
    case NodeKind::Command:
    case NodeKind::Category:
        break;  // no value
    }
    return {};
}

// Why a described value had to change: the only changes the rules make are lowering values
// to limits that other features impose.
std::string LimitProblem(const NodeState& node, const std::string& described) {
    // Describing Width 1280 together with BinningHorizontal 2 gives "value 1280 is above max 640",
    // since the maximum has been narrowed by the time this text is built.
    if (node.kind == NodeKind::Integer) {
        return "value " + described + " is above max " + std::to_string(node.integer.max);
    }
    return "value " + described + " does not fit the camera, which makes it " + ValueText(node);
}

}  // namespace

CameraModel::CameraModel(NodeMap& nodes, std::map<std::string, std::string> offeredNames)
    : m_nodes(nodes), m_offeredNames(std::move(offeredNames)) {
    for (const std::string& name : m_nodes.Names()) {
        const Node* node = m_nodes.Find(name);
        if (node->GetKind() == NodeKind::Integer) m_ceilings[FamilyName(name)] = node->State().integer;
    }
}

Node* CameraModel::Find(const char* familyName) const { return m_nodes.Find(Offered(familyName)); }

std::string CameraModel::Offered(const std::string& familyName) const {
    const auto renamed = m_offeredNames.find(familyName);
    return renamed == m_offeredNames.end() ? familyName : renamed->second;
}

std::string CameraModel::FamilyName(const std::string& offeredName) const {
    for (const auto& [family, offered] : m_offeredNames) {
        if (offered == offeredName) return family;
    }
    // A family feature renamed away leaves its name to no rule: an added feature may take it.
    return m_offeredNames.count(offeredName) != 0 ? std::string() : offeredName;
}

void CameraModel::Settle(const std::set<std::string>& describedValues, const std::string& errorContext) {
    const auto fail = [&errorContext](const std::string& feature, const std::string& problem) {
        ORV_SDK_THROW(RuntimeException, errorContext + ": feature \"" + feature + "\": " + problem);
    };
    for (const char* computed : kComputedFeatures) {
        if (describedValues.count(Offered(computed)) != 0)
            fail(Offered(computed), "the camera computes its value; describe what it follows");
    }
    const std::string raw = Offered("ExposureTimeRaw");
    const bool absoluteExposure = describedValues.count(Offered("ExposureTimeAbs")) != 0;
    if (absoluteExposure && describedValues.count(raw) != 0) {
        fail(raw, "give " + raw + " or " + Offered("ExposureTimeAbs") + " a value, not both");
    }

    const auto lock = m_nodes.Lock();
    std::map<std::string, std::string> described;
    for (const std::string& name : describedValues) {
        if (const Node* node = m_nodes.Find(name)) described[name] = ValueText(node->State());
    }
    if (const Node* removeLimits = Find("RemoveLimits"))
        m_limitsRemoved[SelectedParameter()] = removeLimits->State().boolean;
    if (absoluteExposure) {
        ExposureFromAbsolute();
    } else {
        ExposureFromRaw();
    }
    Refresh();
    for (const auto& [name, text] : described) {
        const NodeState& node = m_nodes.Find(name)->State();
        if (ValueText(node) != text) fail(name, LimitProblem(node, text));
    }
}

void CameraModel::OnWritten(const Node& node) {
    const std::string name = FamilyName(node.GetName());
    if (name == "ExposureTimeAbs") {
        ExposureFromAbsolute();
    } else if (name == "ExposureTimeRaw" || name == "ExposureTimeBaseAbs") {
        ExposureFromRaw();
    } else if (name == "ParameterSelector") {
        if (Node* removeLimits = Find("RemoveLimits"))
            removeLimits->State().boolean = m_limitsRemoved[SelectedParameter()];
    } else if (name == "RemoveLimits") {
        m_limitsRemoved[SelectedParameter()] = node.State().boolean;
    }
    Refresh();
}

void CameraModel::Refresh() {
    static const Axis kAxes[] = {
        {"SensorWidth",
         "BinningHorizontal",
         "WidthMax",
         {{"Width", "OffsetX"}, {"AutoFunctionAOIWidth", "AutoFunctionAOIOffsetX"}}},
        {"SensorHeight",
         "BinningVertical",
         "HeightMax",
         {{"Height", "OffsetY"}, {"AutoFunctionAOIHeight", "AutoFunctionAOIOffsetY"}}},
    };
    for (const Axis& axis : kAxes) ApplyAxis(axis);
    ApplyFrameRate();
    ApplyGainLimits();
}

void CameraModel::ApplyAxis(const Axis& axis) {
    const Node* sensor = Find(axis.sensor);
    if (sensor == nullptr) return;  // nothing bounds the area but the features' own limits
    const Node* binning = Find(axis.binning);
    // A binning below 1 counts as 1, which also keeps the division below from dividing by zero.
    const std::int64_t divisor = binning == nullptr ? 1 : std::max<std::int64_t>(1, binning->State().integer.value);
    // Rounds down: 1280 at binning 3 gives 426, and a Width from 16 in steps of 16 then fits up to
    // 416.
    const std::int64_t extent = sensor->State().integer.value / divisor;
    if (Node* extentNode = Find(axis.extent)) {
        IntegerState& integer = extentNode->State().integer;
        // Only the reported value is clamped to the node's limits; the regions below work with the
        // unclamped extent.
        integer.value = std::clamp(extent, integer.min, integer.max);
    }
    for (const Region& region : axis.regions) ApplyRegion(region, extent);
}

// Shrinks the size to the extent first, then the offset to what is left, and sets each one's
// maximum to what the other leaves; maxima never fall below the minima.
void CameraModel::ApplyRegion(const Region& region, std::int64_t extent) {
    Node* size = Find(region.size);
    Node* offset = Find(region.offset);
    std::int64_t sizeValue = 0;
    if (size != nullptr) {
        IntegerState& integer = size->State().integer;
        const std::int64_t limit = std::min(m_ceilings[region.size].max, extent);
        // Uses the ceiling kept at construction, not the node's current maximum, which an earlier
        // pass may have narrowed around an offset.
        integer.value = std::min(integer.value, FloorToIncrement(limit, integer.min, integer.inc));
        sizeValue = integer.value;
    }
    std::int64_t offsetValue = 0;
    if (offset != nullptr) {
        IntegerState& integer = offset->State().integer;
        // With an extent of 1280 and a size of 640, the offset may reach 640; a full-size area
        // leaves it 0.
        const std::int64_t limit = std::min(m_ceilings[region.offset].max, SaturatingSubtract(extent, sizeValue));
        integer.max = FloorToIncrement(limit, integer.min, integer.inc);
        integer.value = std::min(integer.value, integer.max);
        offsetValue = integer.value;
    }
    if (size != nullptr) {
        IntegerState& integer = size->State().integer;
        // A second visit, because the offset is final only now: at extent 1280 and offset 320 the
        // size may grow to 960.
        const std::int64_t limit = std::min(m_ceilings[region.size].max, SaturatingSubtract(extent, offsetValue));
        integer.max = FloorToIncrement(limit, integer.min, integer.inc);
    }
}

void CameraModel::ExposureFromAbsolute() {
    Node* raw = Find("ExposureTimeRaw");
    const Node* base = Find("ExposureTimeBaseAbs");
    const Node* absolute = Find("ExposureTimeAbs");
    // The negated test covers a zero, negative or NaN base, none of which can divide the time.
    if (raw == nullptr || base == nullptr || absolute == nullptr || !(base->State().floating.value > 0.0)) return;
    IntegerState& integer = raw->State().integer;
    // Rounds to the nearest count, while the absolute value stays as written: 10015 us at base 20
    // gives 500.75, so raw 501, and ExposureTimeAbs still reads 10015.
    integer.value =
        ClampToInteger(std::round(absolute->State().floating.value / base->State().floating.value), integer);
}

void CameraModel::ExposureFromRaw() {
    const Node* raw = Find("ExposureTimeRaw");
    const Node* base = Find("ExposureTimeBaseAbs");
    Node* absolute = Find("ExposureTimeAbs");
    if (raw == nullptr || base == nullptr || absolute == nullptr) return;
    FloatState& floating = absolute->State().floating;
    const double value = static_cast<double>(raw->State().integer.value) * base->State().floating.value;
    // The product can leave the node's range: raw 50000 at base 100 is 5000000 us, cut to a
    // maximum of 1000000.
    floating.value = std::clamp(value, floating.min, floating.max);
}

// ResultingFrameRateAbs = min(1e6 / ExposureTimeAbs in us, AcquisitionFrameRateAbs when enabled).
void CameraModel::ApplyFrameRate() {
    Node* resulting = Find("ResultingFrameRateAbs");
    if (resulting == nullptr) return;
    FloatState& floating = resulting->State().floating;
    // Stays infinite when neither exposure nor limit applies, and the clamp at the end turns that
    // into the node's maximum.
    double rate = std::numeric_limits<double>::infinity();
    if (const Node* absolute = Find("ExposureTimeAbs"); absolute != nullptr && absolute->State().floating.value > 0.0) {
        rate = 1e6 / absolute->State().floating.value;
    }
    const Node* enable = Find("AcquisitionFrameRateEnable");
    const Node* limit = Find("AcquisitionFrameRateAbs");
    // At 10000 us exposure allows 100 Hz; an enabled limit of 30 brings the result to 30.
    if (enable != nullptr && enable->State().boolean && limit != nullptr)
        rate = std::min(rate, limit->State().floating.value);
    floating.value = std::clamp(rate, floating.min, floating.max);
}

void CameraModel::ApplyGainLimits() {
    Node* gain = Find("GainRaw");
    if (gain == nullptr) return;
    const IntegerState& factory = m_ceilings["GainRaw"];
    IntegerState& integer = gain->State().integer;
    // Reads the switch stored for "Gain", whatever entry is selected at the moment.
    const bool lifted = m_limitsRemoved["Gain"];
    integer.min = factory.min;
    // Lifting limits must not lower them, so a camera whose own maximum exceeds the constant keeps
    // its own.
    integer.max = lifted ? std::max(factory.max, kUnlimitedGainRawMax) : factory.max;
    // Switching the limits back on pulls the value in as well: a gain of 800 falls to 500 when
    // that is the camera's own maximum.
    integer.value = std::clamp(integer.value, integer.min, FloorToIncrement(integer.max, integer.min, integer.inc));
}

std::string CameraModel::SelectedParameter() const {
    const Node* selector = Find("ParameterSelector");
    // A map with RemoveLimits but no selector has a single switch, which then counts as the one
    // for gain.
    if (selector == nullptr) return "Gain";
    const EnumerationState& enumeration = selector->State().enumeration;
    return enumeration.entries.at(enumeration.current).symbolic;
}

}  // namespace OrvSdk::Emulation
