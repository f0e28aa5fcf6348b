// The ten enumeration classes of the IEEE 1394 camera family: their data and their names.
#pragma once

#include <pylon/Basler1394Enums.h>

#include "com/orvpylonwrapperbase/enumwrapperimplementation.h"
#include "com/orvpylonwrapperbase/sourcefiles.h"

namespace Orvane::Parameters::Ieee1394 {

namespace Sdk = Basler_IIDC1394CameraParams;

template <typename Interface, typename SdkNumber, Translation Kind>
struct Data : EnumerationData<Interface, SdkNumber, Kind> {
    static constexpr const wchar_t* kFamily = L"Basler 1394";
    static constexpr const char* kSourceFile = SourceFiles::kEnumWrappers1394;
};

struct TriggerMode : Data<TriggerModesWrapper, Sdk::TriggerModeEnums, Translation::Direct> {
    static constexpr char kClassName[] = "TriggerModeWrapper1394";
};
struct TriggerActivation : Data<TriggerActivationsWrapper, Sdk::TriggerActivationEnums, Translation::Direct> {
    static constexpr char kClassName[] = "TriggerActivationsWrapper1394";
};
struct AcquisitionMode : Data<AcquisitionModesWrapper, Sdk::AcquisitionModeEnums, Translation::Mapped> {
    static constexpr char kClassName[] = "AcquisitionModesWrapper1394";
    static const Table kTable;
};
struct ExposureMode : Data<ExposureModesWrapper, Sdk::ExposureModeEnums, Translation::Mapped> {
    static constexpr char kClassName[] = "ExposureModesWrapper1394";
    static const Table kTable;
};
struct ExposureAuto : Data<ExposureAutosWrapper, Sdk::ExposureAutoEnums, Translation::Direct> {
    static constexpr char kClassName[] = "ExposureAutosWrapper1394";
};
struct GainAuto : Data<GainAutosWrapper, Sdk::GainAutoEnums, Translation::Direct> {
    static constexpr char kClassName[] = "GainAutosWrapper1394";
};
struct AutoFunctionProfile : Data<AutoFunctionProfilesWrapper, Sdk::AutoFunctionProfileEnums, Translation::Direct> {
    static constexpr char kClassName[] = "AutoFunctionProfilesWrapper1394";
};
struct AutoFunctionAOISelector
    : Data<AutoFunctionAOISelectorsWrapper, Sdk::AutoFunctionAOISelectorEnums, Translation::Direct> {
    static constexpr char kClassName[] = "AutoFunctionAOISelectorsWrapper1394";
};
struct PixelFormat : Data<PixelFormatsWrapper, Sdk::PixelFormatEnums, Translation::Converted> {
    static constexpr char kClassName[] = "PixelFormatsWrapper1394";
    static const Table kTable;
};
struct BalanceWhiteAuto : Data<BalanceWhiteAutosWrapper, Sdk::BalanceWhiteAutoEnums, Translation::Converted> {
    static constexpr char kClassName[] = "BalanceWhiteAutosWrapper1394";
    static const Table kTable;
};

}  // namespace Orvane::Parameters::Ieee1394

namespace Orvane::Parameters {

// Each constructed from the SDK camera's member of its feature, e.g. &camera->TriggerMode.
using TriggerModeWrapper1394 = EnumerationWrapperClass<Ieee1394::TriggerMode>;
using TriggerActivationsWrapper1394 = EnumerationWrapperClass<Ieee1394::TriggerActivation>;
using AcquisitionModesWrapper1394 = EnumerationWrapperClass<Ieee1394::AcquisitionMode>;
using ExposureModesWrapper1394 = EnumerationWrapperClass<Ieee1394::ExposureMode>;
using ExposureAutosWrapper1394 = EnumerationWrapperClass<Ieee1394::ExposureAuto>;
using GainAutosWrapper1394 = EnumerationWrapperClass<Ieee1394::GainAuto>;
using AutoFunctionProfilesWrapper1394 = EnumerationWrapperClass<Ieee1394::AutoFunctionProfile>;
using AutoFunctionAOISelectorsWrapper1394 = EnumerationWrapperClass<Ieee1394::AutoFunctionAOISelector>;
using PixelFormatsWrapper1394 = EnumerationWrapperClass<Ieee1394::PixelFormat>;
using BalanceWhiteAutosWrapper1394 = EnumerationWrapperClass<Ieee1394::BalanceWhiteAuto>;

}  // namespace Orvane::Parameters
