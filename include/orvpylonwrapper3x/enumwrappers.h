// The library's own vocabularies of the ten enumeration features, the same numbers on every
// camera family, and their parameter interfaces. The order of the virtual operations is the
// binary interface applications are built against: never reorder.
#pragma once

#include <cstdint>

#include "orvexport.h"
#include "valuewrappers.h"

enum TriggerModes : std::int32_t { TriggerMode_Off = 0, TriggerMode_On = 1 };

enum TriggerActivations : std::int32_t {
    TriggerActivation_RisingEdge = 0,
    TriggerActivation_FallingEdge = 1,
    TriggerActivation_AnyEdge = 2,
    TriggerActivation_LevelHigh = 3,
    TriggerActivation_LevelLow = 4,
};

enum AcquisitionModes : std::int32_t {
    AcquisitionMode_SingleFrame = 0,
    AcquisitionMode_MultiFrame = 1,
    AcquisitionMode_Continuous = 2,
};

enum ExposureModes : std::int32_t {
    ExposureMode_Off = 0,
    ExposureMode_Timed = 1,
    ExposureMode_TriggerWidth = 2,
    ExposureMode_TriggerControlled = 3,
};

enum ExposureAutos : std::int32_t { ExposureAuto_Off = 0, ExposureAuto_Once = 1, ExposureAuto_Continuous = 2 };

enum GainAutos : std::int32_t { GainAuto_Off = 0, GainAuto_Once = 1, GainAuto_Continuous = 2 };

enum AutoFunctionProfiles : std::int32_t {
    AutoFunctionProfile_GainMinimum = 0,
    AutoFunctionProfile_ExposureMinimum = 1,
};

enum AutoFunctionAOISelectors : std::int32_t {
    AutoFunctionAOISelector_AOI1 = 0,
    AutoFunctionAOISelector_AOI2 = 1,
    AutoFunctionAOISelector_AOI3 = 2,
    AutoFunctionAOISelector_AOI4 = 3,
    AutoFunctionAOISelector_AOI5 = 4,
    AutoFunctionAOISelector_AOI6 = 5,
    AutoFunctionAOISelector_AOI7 = 6,
    AutoFunctionAOISelector_AOI8 = 7,
};

enum PixelFormats : std::int32_t { PixelFormat_Mono8 = 0, PixelFormat_YUV422Packed = 1 };

enum BalanceWhiteAutos : std::int32_t {
    BalanceWhiteAuto_Off = 0,
    BalanceWhiteAuto_Once = 1,
    BalanceWhiteAuto_Continuous = 2,
};

// An enumeration feature in one vocabulary: GetValue and PutValue after the access tests.
template <typename Vocabulary>
class ORV_API EnumerationWrapper : public ValueWrapper {
public:
    virtual Vocabulary GetValue() = 0;
    virtual void PutValue(Vocabulary value) = 0;
};

// Adds whether a value is offered now and whether the feature can be set at all.
template <typename Vocabulary>
class ORV_API SelectableEnumerationWrapper : public EnumerationWrapper<Vocabulary> {
public:
    virtual bool HasValue(Vocabulary value) = 0;
    virtual bool IsSettable() = 0;
};

class ORV_API TriggerModesWrapper : public EnumerationWrapper<TriggerModes> {};
class ORV_API TriggerActivationsWrapper : public EnumerationWrapper<TriggerActivations> {};
class ORV_API AcquisitionModesWrapper : public EnumerationWrapper<AcquisitionModes> {};
class ORV_API ExposureModesWrapper : public EnumerationWrapper<ExposureModes> {};
class ORV_API ExposureAutosWrapper : public SelectableEnumerationWrapper<ExposureAutos> {};
class ORV_API GainAutosWrapper : public SelectableEnumerationWrapper<GainAutos> {};
class ORV_API AutoFunctionProfilesWrapper : public SelectableEnumerationWrapper<AutoFunctionProfiles> {};
class ORV_API AutoFunctionAOISelectorsWrapper : public EnumerationWrapper<AutoFunctionAOISelectors> {};
class ORV_API PixelFormatsWrapper : public SelectableEnumerationWrapper<PixelFormats> {};
class ORV_API BalanceWhiteAutosWrapper : public SelectableEnumerationWrapper<BalanceWhiteAutos> {};
