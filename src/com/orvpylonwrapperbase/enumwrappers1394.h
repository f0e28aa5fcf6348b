// The ten enumeration classes of the IEEE 1394 camera family (enumwrapperclasses.h).
#pragma once

#include <pylon/Basler1394Enums.h>

#include "com/orvpylonwrapperbase/enumwrapperclasses.h"
#include "com/orvpylonwrapperbase/enumwrapperimplementation.h"
#include "com/orvpylonwrapperbase/sourcefiles.h"

namespace Orvane::Parameters::Ieee1394 {

namespace Sdk = Basler_IIDC1394CameraParams;

template <typename Interface, typename SdkNumber, Translation Kind>
struct FamilyData : EnumerationData<Interface, SdkNumber, Kind> {
    // Ends the refusal text of a mapped kind's PutValue; a row refused without subject reads "is
    // not supported by Basler 1394".
    static constexpr const wchar_t* kFamily = L"Basler 1394";
    static constexpr const char* kSourceFile = SourceFiles::kEnumWrappers1394;
};

#define ORV_1394_DATA(Name, Interface, SdkEnumeration, Kind, Class) \
    ORV_ENUMERATION_DATA(Name, Interface, SdkEnumeration, Kind, Class, 1394)
// Must expand in this namespace: each row's data type finds Sdk and FamilyData by their
// unqualified names.
ORV_ENUMERATION_CLASSES(ORV_1394_DATA)
#undef ORV_1394_DATA

}  // namespace Orvane::Parameters::Ieee1394

namespace Orvane::Parameters {

// Namespace and suffix are separate arguments because they differ here: GainAuto gives
// GainAutosWrapper1394 from Ieee1394::GainAuto.
#define ORV_1394_CLASS(Name, Interface, SdkEnumeration, Kind, Class) \
    ORV_ENUMERATION_CLASS(Name, Interface, SdkEnumeration, Kind, Class, Ieee1394, 1394)
ORV_ENUMERATION_CLASSES(ORV_1394_CLASS)
#undef ORV_1394_CLASS

}  // namespace Orvane::Parameters
