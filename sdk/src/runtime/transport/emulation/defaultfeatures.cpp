// The default feature sets of the emulated camera families, as tables.
//
// Enumerations offer the entries of the family's tables (pylon/Basler*Enums.h) with the
// family's numbers as the camera's values; PixelFormat offers the family's entries the frame
// generators encode (mono 8 to 16 bits unpacked and packed, signed 8-bit mono, RGB, BGR, Bayer 8 and YUV422Packed).
// Both families: a 1280 x 1024 sensor; Width/Height from 16 up in steps of 16 (GigE) or 8
// (1394), OffsetX/Y in the same steps, the auto-function AOI likewise; the upper limits of
// these follow the sensor and binning (cameramodel.cpp), up to 65535. Binning 1 to 4.
// ExposureTimeRaw 1 to 50000 in units of ExposureTimeBaseAbs (20 us; 1 to 100 us), so
// ExposureTimeAbs runs from 20 us to 1 s. GainRaw and the auto-gain limits 0 to 500,
// BlackLevelRaw 0 to 255, AcquisitionFrameRateAbs 1 to 1000 Hz (off by default).
// GigE only: GevSCPSPacketSize 220 to 16404 bytes in steps of 4 (1500), GevSCPD 0 to 65535
// ticks (0), and RemoveLimits, one switch per ParameterSelector entry, of which the camera
// model applies the one of "Gain" to GainRaw.
// Both: DeviceUserID (the user-defined name, up to 64 bytes) and DeviceModelName as strings,
// the command TriggerSoftware (the emulated cameras run free: a trigger only reaches the call
// trace), the units of the absolute times and rates, and the categories of a camera's
// control panel under Root.
#include "runtime/transport/emulation/defaultfeatures.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <pylon/Basler1394Enums.h>
#include <pylon/BaslerGigEEnums.h>

namespace OrvSdk::Emulation {

namespace {

constexpr std::int64_t kSensorWidth = 1280;
constexpr std::int64_t kSensorHeight = 1024;
constexpr std::int64_t kLimitMax = 65535;

constexpr std::int64_t kUserIdLength = 64;

NodeState Integer(const char* name, std::int64_t value, std::int64_t min, std::int64_t max, std::int64_t inc,
                  GenApi::EAccessMode access = GenApi::RW, const char* unit = "") {
    NodeState node;
    node.name = name;
    node.kind = NodeKind::Integer;
    node.access = access;
    node.unit = unit;
    node.integer = {value, min, max, inc};
    return node;
}

NodeState Float(const char* name, double value, double min, double max, GenApi::EAccessMode access = GenApi::RW,
                const char* unit = "") {
    NodeState node;
    node.name = name;
    node.kind = NodeKind::Float;
    node.access = access;
    node.unit = unit;
    node.floating = {value, min, max, std::nullopt};
    return node;
}

NodeState String(const char* name, std::int64_t maxLength, GenApi::EAccessMode access) {
    NodeState node;
    node.name = name;
    node.kind = NodeKind::String;
    node.access = access;
    node.text.maxLength = maxLength;
    return node;
}

NodeState Command(const char* name) {
    NodeState node;
    node.name = name;
    node.kind = NodeKind::Command;
    node.access = GenApi::WO;
    return node;
}

NodeState Category(const char* name, std::initializer_list<const char*> features) {
    NodeState node;
    node.name = name;
    node.kind = NodeKind::Category;
    node.access = GenApi::RO;
    node.categoryFeatures.assign(features.begin(), features.end());
    return node;
}

NodeState Boolean(const char* name, bool value) {
    NodeState node;
    node.name = name;
    node.kind = NodeKind::Boolean;
    node.boolean = value;
    return node;
}

struct FamilyEntry {
    const char* feature;
    const char* entry;
    std::int64_t value;
};

#define ORV_EMULATION_ENTRY_ROW(Feature, Entry, Value) {#Feature, #Entry, Value},
#define ORV_EMULATION_GIGE_ROWS(Name) ORV_GIGE_ENTRIES_##Name(ORV_EMULATION_ENTRY_ROW)
#define ORV_EMULATION_1394_ROWS(Name) ORV_1394_ENTRIES_##Name(ORV_EMULATION_ENTRY_ROW)
constexpr FamilyEntry kGigEEntries[] = {ORV_GIGE_ENUMERATIONS(ORV_EMULATION_GIGE_ROWS)};
constexpr FamilyEntry k1394Entries[] = {ORV_1394_ENUMERATIONS(ORV_EMULATION_1394_ROWS)};
#undef ORV_EMULATION_1394_ROWS
#undef ORV_EMULATION_GIGE_ROWS
#undef ORV_EMULATION_ENTRY_ROW

template <typename Visit>
void ForEachFamilyEntry(Family family, const std::string& feature, Visit visit) {
    const auto visitAll = [&feature, &visit](const auto& entries) {
        for (const FamilyEntry& entry : entries) {
            if (feature == entry.feature) visit(entry);
        }
    };
    if (family == Family::GigE) {
        visitAll(kGigEEntries);
    } else {
        visitAll(k1394Entries);
    }
}

// The camera offers `names` (all of the family's entries when empty) with the family's
// numbers; the current entry is `current`, or the first.
NodeState Enumeration(Family family, const char* name, const char* current = nullptr,
                      std::initializer_list<const char*> names = {}) {
    NodeState node;
    node.name = name;
    node.kind = NodeKind::Enumeration;
    std::vector<EnumEntryInfo>& entries = node.enumeration.entries;
    ForEachFamilyEntry(family, name, [&entries, names](const FamilyEntry& entry) {
        const bool offered = names.size() == 0 || std::any_of(names.begin(), names.end(), [&entry](const char* offer) {
                                 return std::string_view(offer) == entry.entry;
                             });
        if (offered) entries.push_back({entry.entry, entry.value});
    });
    node.enumeration.entryAccess.assign(entries.size(), GenApi::RO);
    for (std::size_t index = 0; current != nullptr && index < entries.size(); ++index) {
        if (entries[index].symbolic == current) node.enumeration.current = index;
    }
    return node;
}

std::vector<NodeState> Defaults(Family family) {
    const std::int64_t sizeInc = family == Family::GigE ? 16 : 8;
    std::vector<NodeState> nodes = {
        Integer("SensorWidth", kSensorWidth, 1, kLimitMax, 1, GenApi::RO),
        Integer("SensorHeight", kSensorHeight, 1, kLimitMax, 1, GenApi::RO),
        Integer("WidthMax", kSensorWidth, 1, kLimitMax, 1, GenApi::RO),
        Integer("HeightMax", kSensorHeight, 1, kLimitMax, 1, GenApi::RO),
        Integer("Width", kSensorWidth, 16, kLimitMax, sizeInc),
        Integer("Height", kSensorHeight, 16, kLimitMax, sizeInc),
        Integer("OffsetX", 0, 0, kLimitMax, sizeInc),
        Integer("OffsetY", 0, 0, kLimitMax, sizeInc),
        Integer("AutoFunctionAOIWidth", kSensorWidth, 16, kLimitMax, sizeInc),
        Integer("AutoFunctionAOIHeight", kSensorHeight, 16, kLimitMax, sizeInc),
        Integer("AutoFunctionAOIOffsetX", 0, 0, kLimitMax, sizeInc),
        Integer("AutoFunctionAOIOffsetY", 0, 0, kLimitMax, sizeInc),
        Integer("BinningHorizontal", 1, 1, 4, 1),
        Integer("BinningVertical", 1, 1, 4, 1),
        Integer("ExposureTimeRaw", 500, 1, 50000, 1),
        Integer("GainRaw", 0, 0, 500, 1),
        Integer("BlackLevelRaw", 32, 0, 255, 1),
        Integer("AutoGainRawLowerLimit", 0, 0, 500, 1),
        Integer("AutoGainRawUpperLimit", 500, 0, 500, 1),
        Float("ExposureTimeBaseAbs", 20.0, 1.0, 100.0, GenApi::RW, "us"),
        Float("ExposureTimeAbs", 10000.0, 20.0, 1000000.0, GenApi::RW, "us"),
        Float("AutoExposureTimeAbsLowerLimit", 100.0, 20.0, 1000000.0, GenApi::RW, "us"),
        Float("AutoExposureTimeAbsUpperLimit", 100000.0, 20.0, 1000000.0, GenApi::RW, "us"),
        Float("AcquisitionFrameRateAbs", 30.0, 1.0, 1000.0, GenApi::RW, "Hz"),
        Float("ResultingFrameRateAbs", 100.0, 0.0, 1000000.0, GenApi::RO, "Hz"),
        Boolean("AcquisitionFrameRateEnable", false),
        Enumeration(family, "TriggerMode", "Off"),
        Enumeration(family, "TriggerActivation", "RisingEdge"),
        Enumeration(family, "AcquisitionMode", "Continuous"),
        Enumeration(family, "ExposureMode", "Timed"),
        Enumeration(family, "ExposureAuto", "Off"),
        Enumeration(family, "GainAuto", "Off"),
        Enumeration(family, "BalanceWhiteAuto", "Off"),
        Enumeration(family, "AutoFunctionProfile", "GainMinimum"),
        Enumeration(family, "AutoFunctionAOISelector", "AOI1"),
        Enumeration(family, "PixelFormat", "Mono8",
                    {"Mono8", "Mono8Signed", "Mono10", "Mono12", "Mono16", "Mono10Packed", "Mono12Packed", "RGB8Packed",
                     "BGR8Packed", "BayerGR8", "BayerRG8", "BayerGB8", "BayerBG8", "YUV422Packed"}),
        Enumeration(family, "TestImageSelector", "Off"),
        String("DeviceUserID", kUserIdLength, GenApi::RW),
        String("DeviceModelName", kUserIdLength, GenApi::RO),
        Command("TriggerSoftware"),
        Category("DeviceControl", {"DeviceModelName", "DeviceUserID"}),
        Category("ImageFormatControl",
                 {"SensorWidth", "SensorHeight", "WidthMax", "HeightMax", "Width", "Height", "OffsetX", "OffsetY",
                  "BinningHorizontal", "BinningVertical", "PixelFormat", "TestImageSelector"}),
        Category("AcquisitionControl",
                 {"AcquisitionMode", "TriggerMode", "TriggerActivation", "TriggerSoftware", "ExposureMode",
                  "ExposureAuto", "ExposureTimeRaw", "ExposureTimeBaseAbs", "ExposureTimeAbs",
                  "AcquisitionFrameRateEnable", "AcquisitionFrameRateAbs", "ResultingFrameRateAbs"}),
        Category("AnalogControl", {"GainAuto", "GainRaw", "BlackLevelRaw", "BalanceWhiteAuto"}),
        Category("AutoFunctions",
                 {"AutoGainRawLowerLimit", "AutoGainRawUpperLimit", "AutoExposureTimeAbsLowerLimit",
                  "AutoExposureTimeAbsUpperLimit", "AutoFunctionProfile", "AutoFunctionAOISelector",
                  "AutoFunctionAOIWidth", "AutoFunctionAOIHeight", "AutoFunctionAOIOffsetX", "AutoFunctionAOIOffsetY"}),
    };
    if (family == Family::GigE) {
        const std::initializer_list<NodeState> gigeOnly = {
            Enumeration(family, "GevStreamChannelSelector", "StreamChannel0"),
            Integer("GevSCPSPacketSize", 1500, 220, 16404, 4, GenApi::RW, "B"),
            Integer("GevSCPD", 0, 0, 65535, 1),
            Enumeration(family, "ParameterSelector", "Gain"),
            Boolean("RemoveLimits", false),
            Category("TransportLayerControl",
                     {"GevStreamChannelSelector", "GevSCPSPacketSize", "GevSCPD", "ParameterSelector", "RemoveLimits"}),
        };
        nodes.insert(nodes.end(), gigeOnly);
    }
    nodes.push_back(Category(
        "Root", {"DeviceControl", "ImageFormatControl", "AcquisitionControl", "AnalogControl", "AutoFunctions"}));
    if (family == Family::GigE) nodes.back().categoryFeatures.emplace_back("TransportLayerControl");
    return nodes;
}

}  // namespace

const char* DeviceClassOf(Family family) { return family == Family::GigE ? "BaslerGigE" : "Basler1394"; }

std::optional<Family> FamilyOfDeviceClass(const std::string& deviceClass) {
    for (const Family family : {Family::GigE, Family::Ieee1394}) {
        if (deviceClass == DeviceClassOf(family)) return family;
    }
    return std::nullopt;
}

const char* DefaultModelName(Family family) {
    return family == Family::GigE ? "Emulated GigE Camera" : "Emulated 1394 Camera";
}

unsigned long FirstSerialNumber(Family family) { return family == Family::GigE ? 21000001UL : 11000001UL; }

std::vector<NodeState> FamilyDefaults(Family family) { return Defaults(family); }

std::optional<std::int64_t> FamilyEntryValue(Family family, const std::string& feature, const std::string& entry) {
    std::optional<std::int64_t> value;
    ForEachFamilyEntry(family, feature, [&value, &entry](const FamilyEntry& row) {
        if (entry == row.entry) value = row.value;
    });
    return value;
}

std::int64_t FamilyEntryEnd(Family family, const std::string& feature) {
    std::int64_t end = 0;
    ForEachFamilyEntry(family, feature, [&end](const FamilyEntry& row) { end = std::max(end, row.value + 1); });
    return end;
}

}  // namespace OrvSdk::Emulation
