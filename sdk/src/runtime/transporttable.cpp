// The transport table: every transport the runtime offers, in the order enumeration lists
// their devices.
#include "runtime/transport.h"

#include "runtime/transport/emulation/emulationtransport.h"

namespace OrvSdk {

std::vector<std::unique_ptr<ITransport>> MakeTransports() {
    std::vector<std::unique_ptr<ITransport>> transports;
    transports.push_back(Emulation::MakeEmulationTransport());
    // The GigE Vision transport joins here, after the emulation.
    return transports;
}

}  // namespace OrvSdk
