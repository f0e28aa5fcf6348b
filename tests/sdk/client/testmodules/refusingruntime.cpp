// A library named like the SDK runtime whose entry point offers no interface version.
#include <cstdint>

#include "testexport.h"

extern "C" ORV_TEST_EXPORT void* OrvSdkRuntimeEntry(std::uint32_t /*interfaceVersion*/) { return nullptr; }
