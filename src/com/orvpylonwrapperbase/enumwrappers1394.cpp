// The translation tables of the IEEE 1394 camera family's mapped and converted enumerations.
#include "com/orvpylonwrapperbase/enumwrappers1394.h"

namespace Orvane::Parameters::Ieee1394 {
#include "com/orvpylonwrapperbase/enumwrappertables.inc"
}  // namespace Orvane::Parameters::Ieee1394
