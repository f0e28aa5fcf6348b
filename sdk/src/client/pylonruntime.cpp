// The SDK's lifetime and version functions, forwarded to the runtime.
#include <cstdint>
#include <mutex>

#include <pylon/PylonBase.h>
#include <pylon/TlFactory.h>

#include "client/runtimeloader.h"

namespace Pylon {
namespace {

std::mutex g_lifetimeMutex;
unsigned int g_initializations = 0;  // guarded by g_lifetimeMutex

}  // namespace

void PylonInitialize() {
    const std::lock_guard<std::mutex> lock(g_lifetimeMutex);
    OrvSdk::Client::Runtime().Initialize();
    ++g_initializations;
}

void PylonTerminate(bool /*shutDownLogging*/) {
    const std::lock_guard<std::mutex> lock(g_lifetimeMutex);
    if (g_initializations == 0) return;
    // The runtime destroys every device at the last termination; the client's objects on
    // them must let go first.
    if (g_initializations == 1) CTlFactory::GetInstance().ReleaseDevicesForTermination();
    OrvSdk::Client::Runtime().Terminate();
    --g_initializations;
}

}  // namespace Pylon

void GetPylonVersion(unsigned int* major, unsigned int* minor, unsigned int* subminor, unsigned int* build) {
    std::uint32_t version[4] = {};
    OrvSdk::Client::Runtime().GetVersion(version[0], version[1], version[2], version[3]);
    unsigned int* const targets[4] = {major, minor, subminor, build};
    for (int i = 0; i < 4; ++i)
        if (targets[i]) *targets[i] = version[i];
}
