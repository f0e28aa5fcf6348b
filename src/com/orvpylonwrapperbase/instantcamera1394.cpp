// The IEEE 1394 camera object.
#include "com/orvpylonwrapperbase/instantcamera1394.h"

namespace Orvane::Cameras {

template class InstantCamera<Ieee1394>;

}  // namespace Orvane::Cameras
