#include "loadorder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace OrvCam {
namespace {

struct OrderRow {
    const char* feature;
    bool toMinimum;
};

constexpr bool kMinimum = true;
constexpr bool kValue = false;

// What depends on what (the emulated camera model follows the same rules as the cameras): the
// image and the auto-function area must fit the sensor divided by the binning, a size must fit
// beside its offset, and the pixel format decides the sizes some cameras allow. The
// auto-function area's features act on the area the selector chooses. Modes and enables come
// before the values they govern (an automatic function or trigger mode decides whether the
// value is writable); the absolute exposure time, the finest form, is written after the raw
// time and its base so that it wins where the two disagree by rounding.
constexpr OrderRow kLoadOrder[] = {
    {"OffsetX", kMinimum},
    {"OffsetY", kMinimum},
    {"PixelFormat", kValue},
    {"BinningHorizontal", kValue},
    {"BinningVertical", kValue},
    {"Width", kValue},
    {"Height", kValue},
    {"OffsetX", kValue},
    {"OffsetY", kValue},
    {"AutoFunctionAOISelector", kValue},
    {"AutoFunctionAOIOffsetX", kMinimum},
    {"AutoFunctionAOIOffsetY", kMinimum},
    {"AutoFunctionAOIWidth", kValue},
    {"AutoFunctionAOIHeight", kValue},
    {"AutoFunctionAOIOffsetX", kValue},
    {"AutoFunctionAOIOffsetY", kValue},
    {"TestImage", kValue},
    {"AcquisitionMode", kValue},
    {"TriggerActivation", kValue},
    {"TriggerMode", kValue},
    {"ExposureMode", kValue},
    {"ExposureAuto", kValue},
    {"ExposureTimeBaseAbs", kValue},
    {"ExposureTimeRaw", kValue},
    {"ExposureTimeAbs", kValue},
    {"AutoExposureTimeAbsLowerLimit", kValue},
    {"AutoExposureTimeAbsUpperLimit", kValue},
    {"GainAuto", kValue},
    {"GainRaw", kValue},
    {"AutoGainRawLowerLimit", kValue},
    {"AutoGainRawUpperLimit", kValue},
    {"BlackLevelRaw", kValue},
    {"AutoFunctionProfile", kValue},
    {"BalanceWhiteAuto", kValue},
    {"AcquisitionFrameRateEnable", kValue},
    {"AcquisitionFrameRateAbs", kValue},
};

bool Names(const Setting& setting, const char* feature) { return std::strcmp(setting.feature->name, feature) == 0; }

bool InTable(const Setting& setting) {
    return std::any_of(std::begin(kLoadOrder), std::end(kLoadOrder),
                       [&setting](const OrderRow& row) { return Names(setting, row.feature); });
}

}  // namespace

std::vector<LoadStep> PlanLoad(const std::vector<Setting>& settings) {
    std::vector<LoadStep> steps;
    for (const OrderRow& row : kLoadOrder) {
        for (const Setting& setting : settings) {
            if (Names(setting, row.feature)) steps.push_back({&setting, row.toMinimum});
        }
    }
    for (const Setting& setting : settings) {
        if (!InTable(setting)) steps.push_back({&setting, kValue});
    }
    return steps;
}

}  // namespace OrvCam
