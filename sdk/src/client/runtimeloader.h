// The SDK runtime as the client code reaches it, loaded at the first call.
#pragma once

#include "runtimeinterface/runtimeinterface.h"

namespace OrvSdk::Client {

// Loads the runtime library at the first call: libOrvCameraSdk.so from the folder of the
// module that holds this client code, then from its private folder below that one
// (ORV_SDK_RUNTIME_FOLDER), then from the absolute folders of PATH in order
// (relative and empty entries are never searched). Raises
// Pylon::RuntimeLibraryNotFound or Pylon::RuntimeEntryPointNotFound; a failed load is tried
// again at the next call, a loaded runtime stays loaded for the process.
IRuntime& Runtime();

}  // namespace OrvSdk::Client
