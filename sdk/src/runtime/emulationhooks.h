// What the emulation does beyond the primitives of a transport: it stands in for the SDK as a
// whole, so its description may impose the SDK's version and make calls fail that reach no
// transport. These hooks are the emulation's own, outside the transport seam (transport.h);
// the runtime asks them, and no other transport has them.
#pragma once

#include <cstdint>

#include "runtimeinterface/clientcallfaults.h"

namespace OrvSdk {

class ITransportDevice;

class IEmulationHooks {
public:
    // The version the description imposes while the emulation is started; false for none.
    virtual bool GetImposedVersion(std::uint32_t (&version)[4]) const = 0;
    // The client-call faults of a device the emulation created, living as long as that
    // device; nullptr for a device of another transport.
    virtual IClientCallFaults* ClientCallFaultsOf(ITransportDevice& device) = 0;

protected:
    ~IEmulationHooks() = default;
};

}  // namespace OrvSdk
