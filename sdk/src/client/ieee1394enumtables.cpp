// The IEEE 1394 family's enumeration tables: {family number, "entry name"} per entry.
#include <iterator>

#include <pylon/Basler1394Enums.h>

namespace Basler_IIDC1394CameraParams {
namespace {

#define ORV_1394_ROWS(Name) \
    const ::GenApi::EnumTableEntry k##Name##Rows[] = {ORV_1394_ENTRIES_##Name(ORV_PYLON_TABLE_ROW)};
ORV_1394_ENUMERATIONS(ORV_1394_ROWS)
#undef ORV_1394_ROWS

}  // namespace

#define ORV_1394_TABLE(Name) const ::GenApi::EnumTable k##Name##Table{k##Name##Rows, std::size(k##Name##Rows)};
ORV_1394_ENUMERATIONS(ORV_1394_TABLE)
#undef ORV_1394_TABLE

}  // namespace Basler_IIDC1394CameraParams
