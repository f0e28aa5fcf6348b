// The runtime library's one exported symbol.
#include "runtime/runtime.h"

#if defined(_WIN32)
#define ORV_RUNTIME_ENTRY __declspec(dllexport)
#else
#define ORV_RUNTIME_ENTRY __attribute__((visibility("default")))
#endif

extern "C" ORV_RUNTIME_ENTRY OrvSdk::IRuntime* OrvSdkRuntimeEntry(std::uint32_t interfaceVersion) {
    if (interfaceVersion != OrvSdk::kRuntimeInterfaceVersion) return nullptr;
    return &OrvSdk::Runtime::Instance();
}
