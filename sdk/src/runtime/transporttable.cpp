// The transport table: every transport the runtime offers, in the order enumeration lists
// their devices.
#include "runtime/transport.h"

#include "runtime/transport/emulation/emulationtransport.h"
#include "runtime/transport/gigevision/gigevisiontransport.h"

namespace OrvSdk {

std::vector<std::unique_ptr<ITransport>> MakeTransports() {
    std::vector<std::unique_ptr<ITransport>> transports;
    transports.push_back(Emulation::MakeEmulationTransport());
    transports.push_back(GigEVision::MakeGigEVisionTransport());
    return transports;
}

}  // namespace OrvSdk
