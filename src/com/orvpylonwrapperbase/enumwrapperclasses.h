// The ten enumeration classes of every camera family, one row each:
//   X(data type, interface, the family's SDK enumeration, translation, class)
// A family's header (enumwrappersgige.h, enumwrappers1394.h) expands the list twice: the data
// types in the family's namespace, where Sdk names the family's enumerations and FamilyData
// its names (ORV_ENUMERATION_DATA), and the classes in Orvane::Parameters
// (ORV_ENUMERATION_CLASS), each named after the row's class with the family's suffix
// (TriggerModeWrapper and GigE give TriggerModeWrapperGigE, also in error locations). The
// mapped and converted kinds take their translation table from enumwrappertables.inc.
#pragma once

#define ORV_ENUMERATION_CLASSES(X)                                                                                     \
    X(TriggerMode, TriggerModesWrapper, TriggerModeEnums, Direct, TriggerModeWrapper)                                  \
    X(TriggerActivation, TriggerActivationsWrapper, TriggerActivationEnums, Direct, TriggerActivationsWrapper)         \
    X(AcquisitionMode, AcquisitionModesWrapper, AcquisitionModeEnums, Mapped, AcquisitionModesWrapper)                 \
    X(ExposureMode, ExposureModesWrapper, ExposureModeEnums, Mapped, ExposureModesWrapper)                             \
    X(ExposureAuto, ExposureAutosWrapper, ExposureAutoEnums, Direct, ExposureAutosWrapper)                             \
    X(GainAuto, GainAutosWrapper, GainAutoEnums, Direct, GainAutosWrapper)                                             \
    X(AutoFunctionProfile, AutoFunctionProfilesWrapper, AutoFunctionProfileEnums, Direct, AutoFunctionProfilesWrapper) \
    X(AutoFunctionAOISelector, AutoFunctionAOISelectorsWrapper, AutoFunctionAOISelectorEnums, Direct,                  \
      AutoFunctionAOISelectorsWrapper)                                                                                 \
    X(PixelFormat, PixelFormatsWrapper, PixelFormatEnums, Converted, PixelFormatsWrapper)                              \
    X(BalanceWhiteAuto, BalanceWhiteAutosWrapper, BalanceWhiteAutoEnums, Converted, BalanceWhiteAutosWrapper)

#define ORV_ENUMERATION_TABLE_Direct
#define ORV_ENUMERATION_TABLE_Mapped static const Table kTable;
#define ORV_ENUMERATION_TABLE_Converted static const Table kTable;

// A row's data type, inside the family's namespace.
#define ORV_ENUMERATION_DATA(Name, Interface, SdkEnumeration, Kind, Class, Suffix) \
    struct Name : FamilyData<Interface, Sdk::SdkEnumeration, Translation::Kind> {  \
        static constexpr char kClassName[] = #Class #Suffix;                       \
        ORV_ENUMERATION_TABLE_##Kind                                               \
    };

// A row's class, inside Orvane::Parameters; constructed from the SDK camera's member of its
// feature, e.g. &camera->TriggerMode.
#define ORV_ENUMERATION_CLASS(Name, Interface, SdkEnumeration, Kind, Class, Family, Suffix) \
    using Class##Suffix = EnumerationWrapperClass<Family::Name>;
