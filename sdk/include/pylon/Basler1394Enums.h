// The IEEE 1394 camera family's enumerations: entry names and the family's numbers, one
// list per enumeration (the tables in ieee1394enumtables.cpp are made from the same lists).
// The types are 32-bit, so casting any number to them is defined, also one that names no entry.
#pragma once

#include <pylon/CameraFeatures.h>

// The entry lists are laid out by hand, a few entries a line.
// clang-format off
#define ORV_1394_ENTRIES_TriggerMode(X) X(TriggerMode, Off, 0) X(TriggerMode, On, 1)
#define ORV_1394_ENTRIES_TriggerActivation(X) X(TriggerActivation, RisingEdge, 0) X(TriggerActivation, FallingEdge, 1)
#define ORV_1394_ENTRIES_AcquisitionMode(X) X(AcquisitionMode, SingleFrame, 0) X(AcquisitionMode, Continuous, 1)
#define ORV_1394_ENTRIES_ExposureMode(X) X(ExposureMode, Timed, 0) X(ExposureMode, TriggerWidth, 1)
#define ORV_1394_ENTRIES_ExposureAuto(X) X(ExposureAuto, Off, 0) X(ExposureAuto, Once, 1) X(ExposureAuto, Continuous, 2)
#define ORV_1394_ENTRIES_GainAuto(X) X(GainAuto, Off, 0) X(GainAuto, Once, 1) X(GainAuto, Continuous, 2)
#define ORV_1394_ENTRIES_BalanceWhiteAuto(X) \
    X(BalanceWhiteAuto, Off, 0) X(BalanceWhiteAuto, Once, 1) X(BalanceWhiteAuto, Continuous, 2)
#define ORV_1394_ENTRIES_AutoFunctionProfile(X) \
    X(AutoFunctionProfile, GainMinimum, 0) X(AutoFunctionProfile, ExposureMinimum, 1)
#define ORV_1394_ENTRIES_AutoFunctionAOISelector(X) X(AutoFunctionAOISelector, AOI1, 0) X(AutoFunctionAOISelector, AOI2, 1)

#define ORV_1394_ENTRIES_PixelFormat(X)                                                                     \
    X(PixelFormat, Mono8, 0) X(PixelFormat, Mono16, 1) X(PixelFormat, Mono8Signed, 2)                        \
    X(PixelFormat, Mono10, 3) X(PixelFormat, Mono12, 4) X(PixelFormat, Mono10Packed, 5)                      \
    X(PixelFormat, Mono12Packed, 6) X(PixelFormat, BayerGR8, 7) X(PixelFormat, BayerRG8, 8)                  \
    X(PixelFormat, BayerGB8, 9) X(PixelFormat, BayerBG8, 10) X(PixelFormat, BayerGR10, 11)                   \
    X(PixelFormat, BayerRG10, 12) X(PixelFormat, BayerGB10, 13) X(PixelFormat, BayerBG10, 14)                \
    X(PixelFormat, BayerGR12, 15) X(PixelFormat, BayerRG12, 16) X(PixelFormat, BayerGB12, 17)                \
    X(PixelFormat, BayerBG12, 18) X(PixelFormat, YUV411Packed, 19) X(PixelFormat, YUV422Packed, 20)          \
    X(PixelFormat, YUV444Packed, 21) X(PixelFormat, RGB8Packed, 22) X(PixelFormat, BGR8Packed, 23)           \
    X(PixelFormat, RGB16Packed, 24) X(PixelFormat, BayerGR16, 25) X(PixelFormat, BayerRG16, 26)              \
    X(PixelFormat, BayerGB16, 27) X(PixelFormat, BayerBG16, 28) X(PixelFormat, YUV422_YUYV_Packed, 29)

#define ORV_1394_ENTRIES_TestImageSelector(X)                                                         \
    X(TestImageSelector, Off, 0) X(TestImageSelector, Testimage1, 1) X(TestImageSelector, Testimage2, 2) \
    X(TestImageSelector, Testimage3, 3) X(TestImageSelector, Testimage4, 4)                            \
    X(TestImageSelector, Testimage5, 5) X(TestImageSelector, Testimage6, 6)

// Every enumeration of the family, as E(name).
#define ORV_1394_ENUMERATIONS(E)                                                                        \
    E(TriggerMode) E(TriggerActivation) E(AcquisitionMode) E(ExposureMode) E(ExposureAuto) E(GainAuto)  \
    E(BalanceWhiteAuto) E(AutoFunctionProfile) E(AutoFunctionAOISelector) E(PixelFormat) E(TestImageSelector)
// clang-format on

namespace Basler_IIDC1394CameraParams {

#define ORV_1394_DECLARE_ENUMERATION(Name)                                 \
    enum Name##Enums : int{ORV_1394_ENTRIES_##Name(ORV_PYLON_ENUMERATOR)}; \
    extern const ::GenApi::EnumTable k##Name##Table;
ORV_1394_ENUMERATIONS(ORV_1394_DECLARE_ENUMERATION)
#undef ORV_1394_DECLARE_ENUMERATION

}  // namespace Basler_IIDC1394CameraParams
