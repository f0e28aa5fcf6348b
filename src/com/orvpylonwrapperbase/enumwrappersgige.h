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

// Each constructed from the SDK camera's member of its feature, e.g. &camera->TriggerMode.
using TriggerModeWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::TriggerMode>;
using TriggerActivationsWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::TriggerActivation>;
using AcquisitionModesWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::AcquisitionMode>;
using ExposureModesWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::ExposureMode>;
using ExposureAutosWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::ExposureAuto>;
using GainAutosWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::GainAuto>;
using AutoFunctionProfilesWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::AutoFunctionProfile>;
using AutoFunctionAOISelectorsWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::AutoFunctionAOISelector>;
using PixelFormatsWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::PixelFormat>;
using BalanceWhiteAutosWrapperGigE =
    Orvane::Parameters::EnumerationWrapperClass<Orvane::Parameters::GigE::BalanceWhiteAuto>;
