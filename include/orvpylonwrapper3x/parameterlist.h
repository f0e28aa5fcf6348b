// The camera object's 38 parameter getters in the order of InstantCameraWrapperBase, as an
// X-macro list for code that treats every parameter alike: a settings dialog, a script
// binding, a settings file. The library, orvcam and the Python module are built from it.
//
//   ORV_PARAMETER_LIST(X) expands X(kind, getter, interface, name) once per getter:
//     kind       Integer, Float, Boolean: the camera feature `name`, its value as the
//                interface gives it;
//                Enumeration: the camera feature `name` in the library's vocabulary, whose
//                entries ORV_VOCABULARY_<name> lists;
//                TestImage: the camera's TestImageSelector as a number (0 no test image, n
//                test image n);
//                MaxTestImage: the highest test image number of the camera's family, a
//                constant of the library: bound to no feature, never written;
//     getter     the member function of InstantCameraWrapperBase;
//     interface  the parameter interface it returns;
//     name       the parameter's name as orvcam shows it (info, get, set, settings files);
//                for an enumeration also its vocabulary's name (the Python module's class).
//
//   ORV_VOCABULARY_<name>(V) expands V(name, entry) once per entry of an enumeration, in the
//   order of enumwrappers.h: the entry's name is #entry, its number name##_##entry
//   (V(TriggerMode, On) is "On", TriggerMode_On).
//
// For example, every parameter's name, and the pixel formats by name:
//
//   #define NAME_OF(kind, getter, interface, name) #name,
//   const char* const names[] = {ORV_PARAMETER_LIST(NAME_OF)};  // "SensorWidth", ..., "BalanceWhiteAuto"
//   #define ENTRY_OF(name, entry) {#entry, name##_##entry},
//   const std::pair<const char*, PixelFormats> formats[] = {ORV_VOCABULARY_PixelFormat(ENTRY_OF)};
#pragma once

#include "instantcamerawrapperbase.h"

// clang-format off
#define ORV_PARAMETER_LIST(X)                                                                                         \
    X(Integer,      GetSensorWidth,                   IntegerWrapper,                  SensorWidth)                   \
    X(Integer,      GetSensorHeight,                  IntegerWrapper,                  SensorHeight)                  \
    X(Integer,      GetWidthMax,                      IntegerWrapper,                  WidthMax)                      \
    X(Integer,      GetHeightMax,                     IntegerWrapper,                  HeightMax)                     \
    X(Integer,      GetOffsetX,                       IntegerWrapper,                  OffsetX)                       \
    X(Integer,      GetOffsetY,                       IntegerWrapper,                  OffsetY)                       \
    X(Integer,      GetWidth,                         IntegerWrapper,                  Width)                         \
    X(Integer,      GetHeight,                        IntegerWrapper,                  Height)                        \
    X(Integer,      GetAutoFunctionAOIWidth,          IntegerWrapper,                  AutoFunctionAOIWidth)          \
    X(Integer,      GetAutoFunctionAOIHeight,         IntegerWrapper,                  AutoFunctionAOIHeight)         \
    X(Integer,      GetAutoFunctionAOIOffsetX,        IntegerWrapper,                  AutoFunctionAOIOffsetX)        \
    X(Integer,      GetAutoFunctionAOIOffsetY,        IntegerWrapper,                  AutoFunctionAOIOffsetY)        \
    X(Integer,      GetBinningHorizontal,             IntegerWrapper,                  BinningHorizontal)             \
    X(Integer,      GetBinningVertical,               IntegerWrapper,                  BinningVertical)               \
    X(Integer,      GetExposureTimeRaw,               IntegerWrapper,                  ExposureTimeRaw)               \
    X(Integer,      GetGainRaw,                       IntegerWrapper,                  GainRaw)                       \
    X(Integer,      GetBlackLevelRaw,                 IntegerWrapper,                  BlackLevelRaw)                 \
    X(Integer,      GetAutoGainRawLowerLimit,         IntegerWrapper,                  AutoGainRawLowerLimit)         \
    X(Integer,      GetAutoGainRawUpperLimit,         IntegerWrapper,                  AutoGainRawUpperLimit)         \
    X(Float,        GetResultingFrameRateAbs,         FloatWrapper,                    ResultingFrameRateAbs)         \
    X(Float,        GetAcquisitionFrameRateAbs,       FloatWrapper,                    AcquisitionFrameRateAbs)       \
    X(Boolean,      GetAcquisitionFrameRateEnable,    BooleanWrapper,                  AcquisitionFrameRateEnable)    \
    X(Float,        GetExposureTimeAbs,               FloatWrapper,                    ExposureTimeAbs)               \
    X(Float,        GetExposureTimeBaseAbs,           FloatWrapper,                    ExposureTimeBaseAbs)           \
    X(Float,        GetAutoExposureTimeAbsLowerLimit, FloatWrapper,                    AutoExposureTimeAbsLowerLimit) \
    X(Float,        GetAutoExposureTimeAbsUpperLimit, FloatWrapper,                    AutoExposureTimeAbsUpperLimit) \
    X(TestImage,    GetTestImage,                     IntegerWrapper,                  TestImage)                     \
    X(MaxTestImage, GetMaxTestImage,                  IntegerWrapper,                  MaxTestImage)                  \
    X(Enumeration,  GetTriggerModes,                  TriggerModesWrapper,             TriggerMode)                   \
    X(Enumeration,  GetAcquisitionMode,               AcquisitionModesWrapper,         AcquisitionMode)               \
    X(Enumeration,  GetTriggerActivation,             TriggerActivationsWrapper,       TriggerActivation)             \
    X(Enumeration,  GetAutoFunctionAOISelector,       AutoFunctionAOISelectorsWrapper, AutoFunctionAOISelector)       \
    X(Enumeration,  GetExposureMode,                  ExposureModesWrapper,            ExposureMode)                  \
    X(Enumeration,  GetAutoFunctionProfile,           AutoFunctionProfilesWrapper,     AutoFunctionProfile)           \
    X(Enumeration,  GetExposureAuto,                  ExposureAutosWrapper,            ExposureAuto)                  \
    X(Enumeration,  GetGainAuto,                      GainAutosWrapper,                GainAuto)                      \
    X(Enumeration,  GetPixelFormat,                   PixelFormatsWrapper,             PixelFormat)                   \
    X(Enumeration,  GetBalanceWhiteAuto,              BalanceWhiteAutosWrapper,        BalanceWhiteAuto)

#define ORV_VOCABULARY_TriggerMode(V) V(TriggerMode, Off) V(TriggerMode, On)
#define ORV_VOCABULARY_AcquisitionMode(V)                                                         \
    V(AcquisitionMode, SingleFrame) V(AcquisitionMode, MultiFrame) V(AcquisitionMode, Continuous)
#define ORV_VOCABULARY_TriggerActivation(V)                                                          \
    V(TriggerActivation, RisingEdge) V(TriggerActivation, FallingEdge) V(TriggerActivation, AnyEdge) \
    V(TriggerActivation, LevelHigh) V(TriggerActivation, LevelLow)
#define ORV_VOCABULARY_AutoFunctionAOISelector(V)                                                      \
    V(AutoFunctionAOISelector, AOI1) V(AutoFunctionAOISelector, AOI2) V(AutoFunctionAOISelector, AOI3) \
    V(AutoFunctionAOISelector, AOI4) V(AutoFunctionAOISelector, AOI5) V(AutoFunctionAOISelector, AOI6) \
    V(AutoFunctionAOISelector, AOI7) V(AutoFunctionAOISelector, AOI8)
#define ORV_VOCABULARY_ExposureMode(V)                                        \
    V(ExposureMode, Off) V(ExposureMode, Timed) V(ExposureMode, TriggerWidth) \
    V(ExposureMode, TriggerControlled)
#define ORV_VOCABULARY_AutoFunctionProfile(V)                                   \
    V(AutoFunctionProfile, GainMinimum) V(AutoFunctionProfile, ExposureMinimum)
#define ORV_VOCABULARY_ExposureAuto(V) V(ExposureAuto, Off) V(ExposureAuto, Once) V(ExposureAuto, Continuous)
#define ORV_VOCABULARY_GainAuto(V) V(GainAuto, Off) V(GainAuto, Once) V(GainAuto, Continuous)
#define ORV_VOCABULARY_PixelFormat(V) V(PixelFormat, Mono8) V(PixelFormat, YUV422Packed)
#define ORV_VOCABULARY_BalanceWhiteAuto(V)                                             \
    V(BalanceWhiteAuto, Off) V(BalanceWhiteAuto, Once) V(BalanceWhiteAuto, Continuous)
// clang-format on
