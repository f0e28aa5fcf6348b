// The one table of standard feature names; a new alias is a row here.
#include "client/featurealiases.h"

#include <cstring>

namespace OrvSdk::Client {

namespace {

constexpr FeatureAlias kAliases[] = {
    {"ExposureTimeAbs", "ExposureTime"},                              // float, microseconds
    {"AcquisitionFrameRateAbs", "AcquisitionFrameRate"},              // float, frames per second
    {"ResultingFrameRateAbs", "ResultingFrameRate"},                  // float, frames per second
    {"AutoExposureTimeAbsLowerLimit", "AutoExposureTimeLowerLimit"},  // float, microseconds
    {"AutoExposureTimeAbsUpperLimit", "AutoExposureTimeUpperLimit"},  // float, microseconds
    {"AutoFunctionAOIWidth", "AutoFunctionROIWidth"},                 // integer, pixels
    {"AutoFunctionAOIHeight", "AutoFunctionROIHeight"},               // integer, pixels
    {"AutoFunctionAOIOffsetX", "AutoFunctionROIOffsetX"},             // integer, pixels
    {"AutoFunctionAOIOffsetY", "AutoFunctionROIOffsetY"},             // integer, pixels
};

}  // namespace

const char* StandardNameOf(const char* bound) {
    for (const FeatureAlias& alias : kAliases)
        if (std::strcmp(alias.bound, bound) == 0) return alias.standard;
    return nullptr;
}

}  // namespace OrvSdk::Client
