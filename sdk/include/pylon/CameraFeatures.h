// The lists that camera families are declared from: the features both families bind, and
// the macros that turn a list into feature members and enumeration types.
#pragma once

#include <GenApi/FeatureRefs.h>

// Every feature both camera families bind, as X(kind, name); each becomes a member of the
// family's camera named exactly like the feature.
#define ORV_PYLON_CAMERA_FEATURES(X)        \
    X(Integer, SensorWidth)                 \
    X(Integer, SensorHeight)                \
    X(Integer, WidthMax)                    \
    X(Integer, HeightMax)                   \
    X(Integer, OffsetX)                     \
    X(Integer, OffsetY)                     \
    X(Integer, Width)                       \
    X(Integer, Height)                      \
    X(Integer, AutoFunctionAOIWidth)        \
    X(Integer, AutoFunctionAOIHeight)       \
    X(Integer, AutoFunctionAOIOffsetX)      \
    X(Integer, AutoFunctionAOIOffsetY)      \
    X(Integer, BinningHorizontal)           \
    X(Integer, BinningVertical)             \
    X(Integer, ExposureTimeRaw)             \
    X(Integer, GainRaw)                     \
    X(Integer, BlackLevelRaw)               \
    X(Integer, AutoGainRawLowerLimit)       \
    X(Integer, AutoGainRawUpperLimit)       \
    X(Float, ResultingFrameRateAbs)         \
    X(Float, AcquisitionFrameRateAbs)       \
    X(Boolean, AcquisitionFrameRateEnable)  \
    X(Float, ExposureTimeAbs)               \
    X(Float, ExposureTimeBaseAbs)           \
    X(Float, AutoExposureTimeAbsLowerLimit) \
    X(Float, AutoExposureTimeAbsUpperLimit) \
    X(Enumeration, TestImageSelector)       \
    X(Enumeration, TriggerMode)             \
    X(Enumeration, AcquisitionMode)         \
    X(Enumeration, TriggerActivation)       \
    X(Enumeration, AutoFunctionAOISelector) \
    X(Enumeration, ExposureMode)            \
    X(Enumeration, AutoFunctionProfile)     \
    X(Enumeration, ExposureAuto)            \
    X(Enumeration, GainAuto)                \
    X(Enumeration, PixelFormat)             \
    X(Enumeration, BalanceWhiteAuto)

// The member for one feature; an enumeration <Name> uses the family namespace's
// <Name>Enums and its table k<Name>Table.
#define ORV_PYLON_FEATURE_MEMBER(FamilyNamespace, Kind, Name) ORV_PYLON_FEATURE_MEMBER_##Kind(FamilyNamespace, Name)
#define ORV_PYLON_FEATURE_MEMBER_Integer(FamilyNamespace, Name) ::GenApi::CIntegerRef Name;
#define ORV_PYLON_FEATURE_MEMBER_Float(FamilyNamespace, Name) ::GenApi::CFloatRef Name;
#define ORV_PYLON_FEATURE_MEMBER_Boolean(FamilyNamespace, Name) ::GenApi::CBooleanRef Name;
#define ORV_PYLON_FEATURE_MEMBER_Enumeration(FamilyNamespace, Name) \
    ::GenApi::CEnumerationTRef<::FamilyNamespace::Name##Enums> Name{::FamilyNamespace::k##Name##Table};

// An entry list is X(feature, entry, family number) per entry; these turn it into the
// enumerators <feature>_<entry> and into the table's {number, "entry"} rows.
#define ORV_PYLON_ENUMERATOR(Feature, Entry, Value) Feature##_##Entry = Value,
#define ORV_PYLON_TABLE_ROW(Feature, Entry, Value) {Value, #Entry},
