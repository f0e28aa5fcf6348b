// The GigE family's enumeration tables: {family number, "entry name"} per entry.
#include <iterator>

#include <pylon/BaslerGigEEnums.h>

namespace Basler_GigECamera {
namespace {

#define ORV_GIGE_ROWS(Name) \
    const ::GenApi::EnumTableEntry k##Name##Rows[] = {ORV_GIGE_ENTRIES_##Name(ORV_PYLON_TABLE_ROW)};
ORV_GIGE_ENUMERATIONS(ORV_GIGE_ROWS)
#undef ORV_GIGE_ROWS

}  // namespace

#define ORV_GIGE_TABLE(Name) const ::GenApi::EnumTable k##Name##Table{k##Name##Rows, std::size(k##Name##Rows)};
ORV_GIGE_ENUMERATIONS(ORV_GIGE_TABLE)
#undef ORV_GIGE_TABLE

}  // namespace Basler_GigECamera
