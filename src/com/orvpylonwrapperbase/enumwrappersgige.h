// The ten enumeration classes of the GigE camera family: their data and their names.
#pragma once

#include <pylon/BaslerGigEEnums.h>

#include "com/orvpylonwrapperbase/enumwrapperimplementation.h"
#include "com/orvpylonwrapperbase/sourcefiles.h"

namespace Orvane::Parameters::GigE {

namespace Sdk = Basler_GigECamera;

template <typename Interface, typename SdkNumber, Translation Kind>
struct Data : EnumerationData<Interface, SdkNumber, Kind> {
    static constexpr const wchar_t* kFamily = L"Basler GigE";
    static constexpr const char* kSourceFile = SourceFiles::kEnumWrappersGigE;
};

struct TriggerMode : Data<TriggerModesWrapper, Sdk::TriggerModeEnums, Translation::Direct> {
    static constexpr char kClassName[] = "TriggerModeWrapperGigE";
};
struct TriggerActivation : Data<TriggerActivationsWrapper, Sdk::TriggerActivationEnums, Translation::Direct> {
    static constexpr char kClassName[] = "TriggerActivationsWrapperGigE";
};
struct AcquisitionMode : Data<AcquisitionModesWrapper, Sdk::AcquisitionModeEnums, Translation::Mapped> {
    static constexpr char kClassName[] = "AcquisitionModesWrapperGigE";
    static const Table kTable;
};
struct ExposureMode : Data<ExposureModesWrapper, Sdk::ExposureModeEnums, Translation::Mapped> {
    static constexpr char kClassName[] = "ExposureModesWrapperGigE";
    static const Table kTable;
};
struct ExposureAuto : Data<ExposureAutosWrapper, Sdk::ExposureAutoEnums, Translation::Direct> {
    static constexpr char kClassName[] = "ExposureAutosWrapperGigE";
};
struct GainAuto : Data<GainAutosWrapper, Sdk::GainAutoEnums, Translation::Direct> {
    static constexpr char kClassName[] = "GainAutosWrapperGigE";
};
struct AutoFunctionProfile : Data<AutoFunctionProfilesWrapper, Sdk::AutoFunctionProfileEnums, Translation::Direct> {
    static constexpr char kClassName[] = "AutoFunctionProfilesWrapperGigE";
};
struct AutoFunctionAOISelector
    : Data<AutoFunctionAOISelectorsWrapper, Sdk::AutoFunctionAOISelectorEnums, Translation::Direct> {
    static constexpr char kClassName[] = "AutoFunctionAOISelectorsWrapperGigE";
};
struct PixelFormat : Data<PixelFormatsWrapper, Sdk::PixelFormatEnums, Translation::Converted> {
    static constexpr char kClassName[] = "PixelFormatsWrapperGigE";
    static const Table kTable;
};
struct BalanceWhiteAuto : Data<BalanceWhiteAutosWrapper, Sdk::BalanceWhiteAutoEnums, Translation::Converted> {
    static constexpr char kClassName[] = "BalanceWhiteAutosWrapperGigE";
    static const Table kTable;
};

}  // namespace Orvane::Parameters::GigE

namespace Orvane::Parameters {

// Each constructed from the SDK camera's member of its feature, e.g. &camera->TriggerMode.
using TriggerModeWrapperGigE = EnumerationWrapperClass<GigE::TriggerMode>;
using TriggerActivationsWrapperGigE = EnumerationWrapperClass<GigE::TriggerActivation>;
using AcquisitionModesWrapperGigE = EnumerationWrapperClass<GigE::AcquisitionMode>;
using ExposureModesWrapperGigE = EnumerationWrapperClass<GigE::ExposureMode>;
using ExposureAutosWrapperGigE = EnumerationWrapperClass<GigE::ExposureAuto>;
using GainAutosWrapperGigE = EnumerationWrapperClass<GigE::GainAuto>;
using AutoFunctionProfilesWrapperGigE = EnumerationWrapperClass<GigE::AutoFunctionProfile>;
using AutoFunctionAOISelectorsWrapperGigE = EnumerationWrapperClass<GigE::AutoFunctionAOISelector>;
using PixelFormatsWrapperGigE = EnumerationWrapperClass<GigE::PixelFormat>;
using BalanceWhiteAutosWrapperGigE = EnumerationWrapperClass<GigE::BalanceWhiteAuto>;

}  // namespace Orvane::Parameters
