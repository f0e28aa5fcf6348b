// The runtime library's one exported symbol.
#include "runtime/runtime.h"

extern "C" ORV_RUNTIME_ENTRY OrvSdk::IRuntime* OrvSdkRuntimeEntry(std::uint32_t interfaceVersion) {
    if (interfaceVersion != OrvSdk::kRuntimeInterfaceVersion) return nullptr;
    return &OrvSdk::Runtime::Instance();
}
