// The transport table: every transport the runtime offers, in the order enumeration lists
// their devices.
#include "runtime/transport.h"

#include "runtime/transport/emulation/emulationtransport.h"
#include "runtime/transport/gigevision/gigevisiontransport.h"

namespace OrvSdk {

TransportTable MakeTransports() {
    TransportTable table;
    Emulation::EmulationTransportWithHooks emulation = Emulation::MakeEmulationTransport();
    table.emulationHooks = emulation.hooks;
    table.transports.push_back(std::move(emulation.transport));
    table.transports.push_back(GigEVision::MakeGigEVisionTransport());
    return table;
}

}  // namespace OrvSdk
