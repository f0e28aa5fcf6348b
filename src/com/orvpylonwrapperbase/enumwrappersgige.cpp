// The translation tables of the GigE camera family's mapped and converted enumerations.
#include "com/orvpylonwrapperbase/enumwrappersgige.h"

namespace Orvane::Parameters::GigE {
#include "com/orvpylonwrapperbase/enumwrappertables.inc"
}  // namespace Orvane::Parameters::GigE
