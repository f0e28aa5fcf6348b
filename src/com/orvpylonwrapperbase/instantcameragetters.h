// The camera object's 38 parameter getters in interface order, one row each:
//   X(kind, getter, interface returned, feature member of the SDK camera, object class)
// Kinds:
//   Value     the object class itself, bound to the feature member;
//   Family    the family's class of that name (Family::Classes::<class>), bound likewise;
//   Constant  the family's class of that name, bound to nothing (the feature is None).
#pragma once

// Drives the getters, slots and error names of InstantCamera and each family's Classes from one
// table, so that they cannot drift apart. Row order fixes the slot numbers, GetSensorWidth 0 to
// GetBalanceWhiteAuto 37, and with them the destruction order, last to first. A new or removed row
// changes kSlotCount and needs the static_assert on 38 adjusted. The object class must implement
// the interface of its row: the getter stores it as a ValueWrapper and casts it with static_cast,
// so a class of another interface would compile and yield an invalid reference.
#define ORV_CAMERA_GETTERS(X)                                                                                         \
    X(Value, GetSensorWidth, IntegerWrapper, SensorWidth, IntegerWrapperImplementation)                               \
    X(Value, GetSensorHeight, IntegerWrapper, SensorHeight, IntegerWrapperImplementation)                             \
    X(Value, GetWidthMax, IntegerWrapper, WidthMax, IntegerWrapperImplementation)                                     \
    X(Value, GetHeightMax, IntegerWrapper, HeightMax, IntegerWrapperImplementation)                                   \
    X(Value, GetOffsetX, IntegerWrapper, OffsetX, IntegerWrapperImplementation)                                       \
    X(Value, GetOffsetY, IntegerWrapper, OffsetY, IntegerWrapperImplementation)                                       \
    X(Value, GetWidth, IntegerWrapper, Width, IntegerWrapperImplementation)                                           \
    X(Value, GetHeight, IntegerWrapper, Height, IntegerWrapperImplementation)                                         \
    X(Value, GetAutoFunctionAOIWidth, IntegerWrapper, AutoFunctionAOIWidth, IntegerWrapperImplementation)             \
    X(Value, GetAutoFunctionAOIHeight, IntegerWrapper, AutoFunctionAOIHeight, IntegerWrapperImplementation)           \
    X(Value, GetAutoFunctionAOIOffsetX, IntegerWrapper, AutoFunctionAOIOffsetX, IntegerWrapperImplementation)         \
    X(Value, GetAutoFunctionAOIOffsetY, IntegerWrapper, AutoFunctionAOIOffsetY, IntegerWrapperImplementation)         \
    X(Value, GetBinningHorizontal, IntegerWrapper, BinningHorizontal, IntegerWrapperImplementation)                   \
    X(Value, GetBinningVertical, IntegerWrapper, BinningVertical, IntegerWrapperImplementation)                       \
    X(Value, GetExposureTimeRaw, IntegerWrapper, ExposureTimeRaw, IntegerWrapperImplementation)                       \
    X(Value, GetGainRaw, IntegerWrapper, GainRaw, IntegerWrapperImplementation)                                       \
    X(Value, GetBlackLevelRaw, IntegerWrapper, BlackLevelRaw, IntegerWrapperImplementation)                           \
    X(Value, GetAutoGainRawLowerLimit, IntegerWrapper, AutoGainRawLowerLimit, IntegerWrapperImplementation)           \
    X(Value, GetAutoGainRawUpperLimit, IntegerWrapper, AutoGainRawUpperLimit, IntegerWrapperImplementation)           \
    X(Value, GetResultingFrameRateAbs, FloatWrapper, ResultingFrameRateAbs, FloatWrapperImplementation)               \
    X(Value, GetAcquisitionFrameRateAbs, FloatWrapper, AcquisitionFrameRateAbs, FloatWrapperImplementation)           \
    X(Value, GetAcquisitionFrameRateEnable, BooleanWrapper, AcquisitionFrameRateEnable, BooleanWrapperImplementation) \
    X(Value, GetExposureTimeAbs, FloatWrapper, ExposureTimeAbs, FloatWrapperImplementation)                           \
    X(Value, GetExposureTimeBaseAbs, FloatWrapper, ExposureTimeBaseAbs, FloatWrapperImplementation)                   \
    X(Value, GetAutoExposureTimeAbsLowerLimit, FloatWrapper, AutoExposureTimeAbsLowerLimit,                           \
      FloatWrapperImplementation)                                                                                     \
    X(Value, GetAutoExposureTimeAbsUpperLimit, FloatWrapper, AutoExposureTimeAbsUpperLimit,                           \
      FloatWrapperImplementation)                                                                                     \
    X(Family, GetTestImage, IntegerWrapper, TestImageSelector, TestImageWrapper)                                      \
    X(Constant, GetMaxTestImage, IntegerWrapper, None, MaxTestImageWrapper)                                           \
    X(Family, GetTriggerModes, TriggerModesWrapper, TriggerMode, TriggerModeWrapper)                                  \
    X(Family, GetAcquisitionMode, AcquisitionModesWrapper, AcquisitionMode, AcquisitionModesWrapper)                  \
    X(Family, GetTriggerActivation, TriggerActivationsWrapper, TriggerActivation, TriggerActivationsWrapper)          \
    X(Family, GetAutoFunctionAOISelector, AutoFunctionAOISelectorsWrapper, AutoFunctionAOISelector,                   \
      AutoFunctionAOISelectorsWrapper)                                                                                \
    X(Family, GetExposureMode, ExposureModesWrapper, ExposureMode, ExposureModesWrapper)                              \
    X(Family, GetAutoFunctionProfile, AutoFunctionProfilesWrapper, AutoFunctionProfile, AutoFunctionProfilesWrapper)  \
    X(Family, GetExposureAuto, ExposureAutosWrapper, ExposureAuto, ExposureAutosWrapper)                              \
    X(Family, GetGainAuto, GainAutosWrapper, GainAuto, GainAutosWrapper)                                              \
    X(Family, GetPixelFormat, PixelFormatsWrapper, PixelFormat, PixelFormatsWrapper)                                  \
    X(Family, GetBalanceWhiteAuto, BalanceWhiteAutosWrapper, BalanceWhiteAuto, BalanceWhiteAutosWrapper)

// A family's Classes: for every Family and Constant row, the class name aliased to the
// family's parameter class, whose name is the row's class followed by the suffix
// (TriggerModeWrapper and GigE give Orvane::Parameters::TriggerModeWrapperGigE).
#define ORV_CAMERA_FAMILY_CLASS_Value(Class, Suffix)
// Expanded inside a family's Classes struct, where the alias hides the suffix from InstantCamera:
// for the 1394 family, GetGainAuto asks for Family::Classes::GainAutosWrapper and gets
// GainAutosWrapper1394, built on first use with the address of the SDK camera's GainAuto member.
// The suffixed class must be declared before the struct, so the family's header includes its
// parameter classes first. A class name may stand in only one Family or Constant row, because a
// struct cannot declare the same alias twice; Value rows may repeat theirs, as they expand to
// nothing here.
#define ORV_CAMERA_FAMILY_CLASS_Family(Class, Suffix) using Class = ::Orvane::Parameters::Class##Suffix;
// Same alias as for Family rows, but a separate macro is needed because the row's kind is pasted
// into the macro name; a new kind needs its own macro here and in InstantCamera's getter and
// object class sets. The kinds part in the getter: a Constant row drops its feature column, so
// None is never looked up in the SDK camera, and the class must be default constructible. For the
// 1394 family, GetMaxTestImage creates a MaxTestImageWrapper1394 in slot 27 on first use and
// returns that object afterwards.
#define ORV_CAMERA_FAMILY_CLASS_Constant(Class, Suffix) using Class = ::Orvane::Parameters::Class##Suffix;
