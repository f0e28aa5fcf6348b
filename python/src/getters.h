// The camera's parameter getters as Python attributes: kind of parameter object, the getter
// of the camera interface, the attribute name (the getter's name in snake case) and the
// feature it reads. Enumerations name their vocabulary (vocabularies.h).
#pragma once

// clang-format off
#define ORV_PY_VALUE_GETTERS(X)                                                                       \
    X(IntegerWrapper, GetSensorWidth,                  sensor_width,                     "SensorWidth")                   \
    X(IntegerWrapper, GetSensorHeight,                 sensor_height,                    "SensorHeight")                  \
    X(IntegerWrapper, GetWidthMax,                     width_max,                        "WidthMax")                      \
    X(IntegerWrapper, GetHeightMax,                    height_max,                       "HeightMax")                     \
    X(IntegerWrapper, GetOffsetX,                      offset_x,                         "OffsetX")                       \
    X(IntegerWrapper, GetOffsetY,                      offset_y,                         "OffsetY")                       \
    X(IntegerWrapper, GetWidth,                        width,                            "Width")                         \
    X(IntegerWrapper, GetHeight,                       height,                           "Height")                        \
    X(IntegerWrapper, GetAutoFunctionAOIWidth,         auto_function_aoi_width,          "AutoFunctionAOIWidth")          \
    X(IntegerWrapper, GetAutoFunctionAOIHeight,        auto_function_aoi_height,         "AutoFunctionAOIHeight")         \
    X(IntegerWrapper, GetAutoFunctionAOIOffsetX,       auto_function_aoi_offset_x,       "AutoFunctionAOIOffsetX")        \
    X(IntegerWrapper, GetAutoFunctionAOIOffsetY,       auto_function_aoi_offset_y,       "AutoFunctionAOIOffsetY")        \
    X(IntegerWrapper, GetBinningHorizontal,            binning_horizontal,               "BinningHorizontal")             \
    X(IntegerWrapper, GetBinningVertical,              binning_vertical,                 "BinningVertical")               \
    X(IntegerWrapper, GetExposureTimeRaw,              exposure_time_raw,                "ExposureTimeRaw")               \
    X(IntegerWrapper, GetGainRaw,                      gain_raw,                         "GainRaw")                       \
    X(IntegerWrapper, GetBlackLevelRaw,                black_level_raw,                  "BlackLevelRaw")                 \
    X(IntegerWrapper, GetAutoGainRawLowerLimit,        auto_gain_raw_lower_limit,        "AutoGainRawLowerLimit")         \
    X(IntegerWrapper, GetAutoGainRawUpperLimit,        auto_gain_raw_upper_limit,        "AutoGainRawUpperLimit")         \
    X(FloatWrapper,   GetResultingFrameRateAbs,        resulting_frame_rate_abs,         "ResultingFrameRateAbs")         \
    X(FloatWrapper,   GetAcquisitionFrameRateAbs,      acquisition_frame_rate_abs,       "AcquisitionFrameRateAbs")       \
    X(BooleanWrapper, GetAcquisitionFrameRateEnable,   acquisition_frame_rate_enable,    "AcquisitionFrameRateEnable")    \
    X(FloatWrapper,   GetExposureTimeAbs,              exposure_time_abs,                "ExposureTimeAbs")               \
    X(FloatWrapper,   GetExposureTimeBaseAbs,          exposure_time_base_abs,           "ExposureTimeBaseAbs")           \
    X(FloatWrapper,   GetAutoExposureTimeAbsLowerLimit, auto_exposure_time_abs_lower_limit, "AutoExposureTimeAbsLowerLimit") \
    X(FloatWrapper,   GetAutoExposureTimeAbsUpperLimit, auto_exposure_time_abs_upper_limit, "AutoExposureTimeAbsUpperLimit") \
    X(IntegerWrapper, GetTestImage,                    test_image,                       "TestImageSelector (0 = off, n = Testimage n)") \
    X(IntegerWrapper, GetMaxTestImage,                 max_test_image,                   "the highest test image number (a constant)")

// Each row calls the macro passed as X with four arguments: the vocabulary, the getter, the Python
// attribute and the feature text. Nothing is put between the rows, so X must bring any separator
// or semicolon it needs. The first row shows why attribute and feature are separate columns:
// GetTriggerModes gives trigger_modes, while the feature text is "TriggerMode". When a row is
// added at the end, the row before it needs a trailing backslash; a // comment inside the list
// would swallow the rows after it, since lines are joined before comments are removed.
#define ORV_PY_ENUMERATION_GETTERS(X)                                                   \
    X(TriggerModes,             GetTriggerModes,            trigger_modes,              "TriggerMode")             \
    X(AcquisitionModes,         GetAcquisitionMode,         acquisition_mode,           "AcquisitionMode")         \
    X(TriggerActivations,       GetTriggerActivation,       trigger_activation,         "TriggerActivation")       \
    X(AutoFunctionAOISelectors, GetAutoFunctionAOISelector, auto_function_aoi_selector, "AutoFunctionAOISelector") \
    X(ExposureModes,            GetExposureMode,            exposure_mode,              "ExposureMode")            \
    X(AutoFunctionProfiles,     GetAutoFunctionProfile,     auto_function_profile,      "AutoFunctionProfile")     \
    X(ExposureAutos,            GetExposureAuto,            exposure_auto,              "ExposureAuto")            \
    X(GainAutos,                GetGainAuto,                gain_auto,                  "GainAuto")                \
    X(PixelFormats,             GetPixelFormat,             pixel_format,               "PixelFormat")             \
    X(BalanceWhiteAutos,        GetBalanceWhiteAuto,        balance_white_auto,         "BalanceWhiteAuto")
// clang-format on
