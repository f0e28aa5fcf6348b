// The ten enumeration classes of the GigE camera family (enumwrapperclasses.h).
#pragma once

#include <pylon/BaslerGigEEnums.h>

#include "com/orvpylonwrapperbase/enumwrapperclasses.h"
#include "com/orvpylonwrapperbase/enumwrapperimplementation.h"
#include "com/orvpylonwrapperbase/sourcefiles.h"

namespace Orvane::Parameters::GigE {

namespace Sdk = Basler_GigECamera;

// Passes interface, numbering and translation kind on to EnumerationData and adds the two names
// that the shared template reads through Data.
template <typename Interface, typename SdkNumber, Translation Kind>
struct FamilyData : EnumerationData<Interface, SdkNumber, Kind> {
    static constexpr const wchar_t* kFamily = L"Basler GigE";
    static constexpr const char* kSourceFile = SourceFiles::kEnumWrappersGigE;
};

// Supplies the suffix as sixth argument, which the list's five-column rows lack; it ends
// kClassName.
#define ORV_GIGE_DATA(Name, Interface, SdkEnumeration, Kind, Class) \
    ORV_ENUMERATION_DATA(Name, Interface, SdkEnumeration, Kind, Class, GigE)
ORV_ENUMERATION_CLASSES(ORV_GIGE_DATA)
#undef ORV_GIGE_DATA

}  // namespace Orvane::Parameters::GigE

namespace Orvane::Parameters {

#define ORV_GIGE_CLASS(Name, Interface, SdkEnumeration, Kind, Class) \
    ORV_ENUMERATION_CLASS(Name, Interface, SdkEnumeration, Kind, Class, GigE, GigE)
// Must follow the data types: choosing the selectable or the plain template reads Data::Interface,
// which needs a complete type.
ORV_ENUMERATION_CLASSES(ORV_GIGE_CLASS)
#undef ORV_GIGE_CLASS

}  // namespace Orvane::Parameters
