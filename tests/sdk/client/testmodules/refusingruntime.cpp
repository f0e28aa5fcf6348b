// A library named like the SDK runtime whose entry point offers no interface version.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) void* OrvSdkRuntimeEntry(std::uint32_t /*interfaceVersion*/) {
    return nullptr;
}
