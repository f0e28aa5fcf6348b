// The GigE camera family's enumerations: entry names and the family's numbers, one list per
// enumeration (the tables in gigeenumtables.cpp are made from the same lists). The types are
// 32-bit, so casting any number to them is defined, also one that names no entry.
#pragma once

#include <pylon/CameraFeatures.h>

// The entry lists are laid out by hand, a few entries a line.
// clang-format off
#define ORV_GIGE_ENTRIES_TriggerMode(X) X(TriggerMode, Off, 0) X(TriggerMode, On, 1)

// The IEEE 1394 list has only RisingEdge and FallingEdge, with the same numbers, so 2 to 4 have a
// meaning in this family alone.
#define ORV_GIGE_ENTRIES_TriggerActivation(X)                                                        \
    X(TriggerActivation, RisingEdge, 0) X(TriggerActivation, FallingEdge, 1) X(TriggerActivation, AnyEdge, 2) \
    X(TriggerActivation, LevelHigh, 3) X(TriggerActivation, LevelLow, 4)

// MultiFrame takes 1 here, which moves Continuous to 2; in the IEEE 1394 list Continuous is 1. A
// raw number carried from one family to the other would therefore select a different mode.
#define ORV_GIGE_ENTRIES_AcquisitionMode(X) \
    X(AcquisitionMode, SingleFrame, 0) X(AcquisitionMode, MultiFrame, 1) X(AcquisitionMode, Continuous, 2)

// Starting with Off shifts the rest by one against the IEEE 1394 list: Timed is 1 here and 0
// there, TriggerWidth 2 here and 1 there.
#define ORV_GIGE_ENTRIES_ExposureMode(X)                                                   \
    X(ExposureMode, Off, 0) X(ExposureMode, Timed, 1) X(ExposureMode, TriggerWidth, 2) \
    X(ExposureMode, TriggerControlled, 3)

// Same names and numbers as the IEEE 1394 list.
#define ORV_GIGE_ENTRIES_ExposureAuto(X) X(ExposureAuto, Off, 0) X(ExposureAuto, Once, 1) X(ExposureAuto, Continuous, 2)
#define ORV_GIGE_ENTRIES_GainAuto(X) X(GainAuto, Off, 0) X(GainAuto, Once, 1) X(GainAuto, Continuous, 2)
// Off, Once and Continuous recur in several lists, which is why each row also passes the
// enumeration's name to X.
#define ORV_GIGE_ENTRIES_BalanceWhiteAuto(X) \
    X(BalanceWhiteAuto, Off, 0) X(BalanceWhiteAuto, Once, 1) X(BalanceWhiteAuto, Continuous, 2)

// Being listed does not mean that a camera offers the entry. Binding looks the name up among the
// camera's entries, and setting a missing one raises AccessException without writing.
#define ORV_GIGE_ENTRIES_AutoFunctionProfile(X) \
    X(AutoFunctionProfile, GainMinimum, 0) X(AutoFunctionProfile, ExposureMinimum, 1)

// The number is one below the digit in the name, so AOI1 is 0 and AOI8 is 7. The IEEE 1394 list
// stops at AOI2.
#define ORV_GIGE_ENTRIES_AutoFunctionAOISelector(X)                                                   \
    X(AutoFunctionAOISelector, AOI1, 0) X(AutoFunctionAOISelector, AOI2, 1) X(AutoFunctionAOISelector, AOI3, 2) \
    X(AutoFunctionAOISelector, AOI4, 3) X(AutoFunctionAOISelector, AOI5, 4) X(AutoFunctionAOISelector, AOI6, 5) \
    X(AutoFunctionAOISelector, AOI7, 6) X(AutoFunctionAOISelector, AOI8, 7)

// These are the family's running numbers, separate from the camera's integer values, to which they
// are matched by entry name. They also differ from the other family's: 29 is YUV422Packed here but
// YUV422_YUYV_Packed in the IEEE 1394 list, and Mono16 and Mono8Signed swap 1 and 2. Convert
// between families by name.
#define ORV_GIGE_ENTRIES_PixelFormat(X)                                                                    \
    X(PixelFormat, Mono8, 0) X(PixelFormat, Mono8Signed, 1) X(PixelFormat, Mono16, 2)                       \
    X(PixelFormat, Mono10, 3) X(PixelFormat, Mono10Packed, 4) X(PixelFormat, Mono12, 5)                     \
    X(PixelFormat, Mono12Packed, 6) X(PixelFormat, BayerGR8, 7) X(PixelFormat, BayerRG8, 8)                       \
    X(PixelFormat, BayerGB8, 9) X(PixelFormat, BayerBG8, 10) X(PixelFormat, BayerGR10, 11)                  \
    X(PixelFormat, BayerRG10, 12) X(PixelFormat, BayerGB10, 13) X(PixelFormat, BayerBG10, 14)               \
    X(PixelFormat, BayerGR12, 15) X(PixelFormat, BayerRG12, 16) X(PixelFormat, BayerGB12, 17)               \
    X(PixelFormat, BayerBG12, 18) X(PixelFormat, RGB8Packed, 19) X(PixelFormat, BGR8Packed, 20)             \
    X(PixelFormat, RGBA8Packed, 21) X(PixelFormat, BGRA8Packed, 22) X(PixelFormat, RGB10Packed, 23)         \
    X(PixelFormat, BGR10Packed, 24) X(PixelFormat, RGB12Packed, 25) X(PixelFormat, BGR12Packed, 26)         \
    X(PixelFormat, RGB10V1Packed, 27) X(PixelFormat, RGB10V2Packed, 28) X(PixelFormat, YUV422Packed, 29)    \
    X(PixelFormat, YUV422_YUYV_Packed, 30) X(PixelFormat, YUV411Packed, 31) X(PixelFormat, YUV444Packed, 32) \
    X(PixelFormat, RGB8Planar, 33) X(PixelFormat, RGB10Planar, 34) X(PixelFormat, RGB12Planar, 35)          \
    X(PixelFormat, RGB16Planar, 36) X(PixelFormat, Mono14, 37) X(PixelFormat, BayerGR12Packed, 38)          \
    X(PixelFormat, BayerRG12Packed, 39) X(PixelFormat, BayerGB12Packed, 40) X(PixelFormat, BayerBG12Packed, 41) \
    X(PixelFormat, BayerGR16, 42) X(PixelFormat, BayerRG16, 43) X(PixelFormat, BayerGB16, 44)               \
    X(PixelFormat, BayerBG16, 45)

// Testimage1 to Testimage6 are 18 to 23 here but 1 to 6 in the IEEE 1394 list, where 1 would mean
// Black in this one. Entry names must match the camera's text exactly, since they are the key used
// at binding.
#define ORV_GIGE_ENTRIES_TestImageSelector(X)                                                           \
    X(TestImageSelector, Off, 0) X(TestImageSelector, Black, 1) X(TestImageSelector, White, 2)             \
    X(TestImageSelector, GreyHorizontalRamp, 3) X(TestImageSelector, GreyVerticalRamp, 4)                  \
    X(TestImageSelector, GreyHorizontalRampMoving, 5) X(TestImageSelector, GreyVerticalRampMoving, 6)      \
    X(TestImageSelector, HorzontalLineMoving, 7) X(TestImageSelector, VerticalLineMoving, 8)               \
    X(TestImageSelector, ColorBar, 9) X(TestImageSelector, FrameCounter, 10)                               \
    X(TestImageSelector, DeviceSpecific, 11) X(TestImageSelector, FixedDiagonalGrayGradient_8Bit, 12)      \
    X(TestImageSelector, MovingDiagonalGrayGradient_8Bit, 13)                                              \
    X(TestImageSelector, MovingDiagonalGrayGradient_12Bit, 14)                                             \
    X(TestImageSelector, MovingDiagonalGrayGradientFeatureTest_8Bit, 15)                                   \
    X(TestImageSelector, MovingDiagonalGrayGradientFeatureTest_12Bit, 16)                                  \
    X(TestImageSelector, MovingDiagonalColorGradient, 17) X(TestImageSelector, Testimage1, 18)             \
    X(TestImageSelector, Testimage2, 19) X(TestImageSelector, Testimage3, 20)                              \
    X(TestImageSelector, Testimage4, 21) X(TestImageSelector, Testimage5, 22)                              \
    X(TestImageSelector, Testimage6, 23) X(TestImageSelector, Testimage7, 24)

// A single entry still gets its own type and table, so the feature binds through the same
// reference template as the larger enumerations.
#define ORV_GIGE_ENTRIES_GevStreamChannelSelector(X) X(GevStreamChannelSelector, StreamChannel0, 0)

// Used by a feature that only the GigE camera class binds. A cast of 4 to this type keeps the 4,
// but no row has it, so setting it is refused.
#define ORV_GIGE_ENTRIES_ParameterSelector(X)                                                      \
    X(ParameterSelector, Gain, 0) X(ParameterSelector, Brightness, 1) X(ParameterSelector, Shutter, 2) \
    X(ParameterSelector, Framerate, 3)

// Every enumeration of the family, as E(name).
#define ORV_GIGE_ENUMERATIONS(E)                                                                          \
    E(TriggerMode) E(TriggerActivation) E(AcquisitionMode) E(ExposureMode) E(ExposureAuto) E(GainAuto)    \
    E(BalanceWhiteAuto) E(AutoFunctionProfile) E(AutoFunctionAOISelector) E(PixelFormat) E(TestImageSelector) \
    E(GevStreamChannelSelector) E(ParameterSelector)
// clang-format on

namespace Basler_GigECamera {

// Pastes Name into three identifiers: TriggerMode yields the type TriggerModeEnums, the list
// ORV_GIGE_ENTRIES_TriggerMode and the table kTriggerModeTable. The enums are unscoped, so their
// enumerators share the namespace and must be unique across lists. Without extern the const table
// would be a definition local to each including source file.
#define ORV_GIGE_DECLARE_ENUMERATION(Name)                                 \
    enum Name##Enums : int{ORV_GIGE_ENTRIES_##Name(ORV_PYLON_ENUMERATOR)}; \
    extern const ::GenApi::EnumTable k##Name##Table;
// Declares a type and a table for each name in the master list. A new enumeration needs both its
// entry list and its name there: a list alone produces nothing, and a name without a list does not
// compile. The namespace keeps these types apart from the identically named IEEE 1394 ones.
ORV_GIGE_ENUMERATIONS(ORV_GIGE_DECLARE_ENUMERATION)
#undef ORV_GIGE_DECLARE_ENUMERATION

}  // namespace Basler_GigECamera
