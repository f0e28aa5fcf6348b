// The transport table: every transport the runtime offers, in the order enumeration lists
// their devices.
#include "runtime/transport.h"

#include "runtime/transport/emulation/emulationtransport.h"
#if defined(ORV_HAVE_GIGE_VISION)
#include "runtime/transport/gigevision/gigevisiontransport.h"
#endif

namespace OrvSdk {

TransportTable MakeTransports() {
    TransportTable table;
    Emulation::EmulationTransportWithHooks emulation = Emulation::MakeEmulationTransport();
    table.emulationHooks = emulation.hooks;
    table.transports.push_back(std::move(emulation.transport));
#if defined(ORV_HAVE_GIGE_VISION)
    table.transports.push_back(GigEVision::MakeGigEVisionTransport());
#endif
    return table;
}

}  // namespace OrvSdk
