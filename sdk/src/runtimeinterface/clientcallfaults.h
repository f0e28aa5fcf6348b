// The emulation's hook for the calls that run in the client alone (handler registration, grab
// result access): they reach no transport, yet an emulation description may make them fail.
// Only devices of the emulation have one; the client asks it before such a call.
#pragma once

#include "runtimeinterface/faultoperations.h"

namespace OrvSdk {

class IClientCallFaults {
public:
    // Raises the SDK exception configured for the call, if it is due; returns otherwise.
    virtual void Check(FaultOperation call) = 0;

protected:
    ~IClientCallFaults() = default;
};

}  // namespace OrvSdk
