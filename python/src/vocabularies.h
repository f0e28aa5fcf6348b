// The library's ten enumeration vocabularies in one table: the C++ type, the interface of
// its parameter object and the Python name with the entries. The Python enumeration classes
// and the enumeration parameter classes are all made from it.
#pragma once

#include <cstdint>

#include <orvpylonwrapper3x/enumwrappers.h>

namespace OrvPython {

// A list of enumerations is handed to a macro X that the user supplies, so one list can generate
// several kinds of code. Each row gives X a C++ type, an interface and a Python name, then its
// entries. Rows have from two to eight entries, so X has to be variadic, taking the tail as an
// initializer list of this struct. Entry text and number come from the same token, which keeps the
// Python spelling and the C++ enumerator in step. An entry added here must already exist as an
// enumerator that is visible where the list is expanded.
struct VocabularyEntry {
    // Points at the literal made by stringizing the entry, so it needs no freeing and carries no
    // prefix: ORV_PY_ENTRY(TriggerMode, Off) stores "Off", while the enumerator it reads is
    // TriggerMode_Off.
    const char* name;
    // The library's own number, not a camera family's. The families number entries independently:
    // YUV422Packed is 29 in the GigE list and 20 in the IEEE 1394 one, so this value must not be
    // passed on as a family value. Brace initialization also rejects an enumerator constant that
    // does not fit 32 bits.
    std::int32_t value;
};

// Entry `name` of the C++ vocabulary whose values are called `prefix`_`name`.
#define ORV_PY_ENTRY(prefix, name) \
    VocabularyEntry { #name, prefix##_##name }

// clang-format off
#define ORV_PY_VOCABULARIES(X)                                                                                   \
    X(TriggerModes, TriggerModesWrapper, TriggerMode,                                                            \
      ORV_PY_ENTRY(TriggerMode, Off), ORV_PY_ENTRY(TriggerMode, On))                                             \
    X(TriggerActivations, TriggerActivationsWrapper, TriggerActivation,                                          \
      ORV_PY_ENTRY(TriggerActivation, RisingEdge), ORV_PY_ENTRY(TriggerActivation, FallingEdge),                 \
      ORV_PY_ENTRY(TriggerActivation, AnyEdge), ORV_PY_ENTRY(TriggerActivation, LevelHigh),                      \
      ORV_PY_ENTRY(TriggerActivation, LevelLow))                                                                 \
    X(AcquisitionModes, AcquisitionModesWrapper, AcquisitionMode,                                                \
      ORV_PY_ENTRY(AcquisitionMode, SingleFrame), ORV_PY_ENTRY(AcquisitionMode, MultiFrame),                     \
      ORV_PY_ENTRY(AcquisitionMode, Continuous))                                                                 \
    X(ExposureModes, ExposureModesWrapper, ExposureMode,                                                         \
      ORV_PY_ENTRY(ExposureMode, Off), ORV_PY_ENTRY(ExposureMode, Timed),                                        \
      ORV_PY_ENTRY(ExposureMode, TriggerWidth), ORV_PY_ENTRY(ExposureMode, TriggerControlled))                   \
    X(ExposureAutos, ExposureAutosWrapper, ExposureAuto,                                                         \
      ORV_PY_ENTRY(ExposureAuto, Off), ORV_PY_ENTRY(ExposureAuto, Once), ORV_PY_ENTRY(ExposureAuto, Continuous)) \
    X(GainAutos, GainAutosWrapper, GainAuto,                                                                     \
      ORV_PY_ENTRY(GainAuto, Off), ORV_PY_ENTRY(GainAuto, Once), ORV_PY_ENTRY(GainAuto, Continuous))             \
    X(AutoFunctionProfiles, AutoFunctionProfilesWrapper, AutoFunctionProfile,                                    \
      ORV_PY_ENTRY(AutoFunctionProfile, GainMinimum), ORV_PY_ENTRY(AutoFunctionProfile, ExposureMinimum))        \
    X(AutoFunctionAOISelectors, AutoFunctionAOISelectorsWrapper, AutoFunctionAOISelector,                        \
      ORV_PY_ENTRY(AutoFunctionAOISelector, AOI1), ORV_PY_ENTRY(AutoFunctionAOISelector, AOI2),                  \
      ORV_PY_ENTRY(AutoFunctionAOISelector, AOI3), ORV_PY_ENTRY(AutoFunctionAOISelector, AOI4),                  \
      ORV_PY_ENTRY(AutoFunctionAOISelector, AOI5), ORV_PY_ENTRY(AutoFunctionAOISelector, AOI6),                  \
      ORV_PY_ENTRY(AutoFunctionAOISelector, AOI7), ORV_PY_ENTRY(AutoFunctionAOISelector, AOI8))                  \
    X(PixelFormats, PixelFormatsWrapper, PixelFormat,                                                            \
      ORV_PY_ENTRY(PixelFormat, Mono8), ORV_PY_ENTRY(PixelFormat, YUV422Packed))                                 \
    X(BalanceWhiteAutos, BalanceWhiteAutosWrapper, BalanceWhiteAuto,                                             \
      ORV_PY_ENTRY(BalanceWhiteAuto, Off), ORV_PY_ENTRY(BalanceWhiteAuto, Once),                                 \
      ORV_PY_ENTRY(BalanceWhiteAuto, Continuous))
// clang-format on

}  // namespace OrvPython
