// The SDK's lifetime and version functions.
#pragma once

namespace Pylon {

// Counted: the first call initialises the SDK (reads the emulation description and the trace
// setting); every call must be balanced by PylonTerminate. Raises the SDK exception of a
// failed initialisation, or a RuntimeLoadError when the runtime library cannot be loaded.
void PylonInitialize();

// Balances one PylonInitialize; the last one destroys every device (cameras lose theirs)
// and forgets the device state. A call without a matching PylonInitialize does nothing.
// shutDownLogging is accepted for compatibility; the SDK has no logging to shut down.
void PylonTerminate(bool shutDownLogging = true);

}  // namespace Pylon

// The version of the SDK runtime; null pointers are skipped.
void GetPylonVersion(unsigned int* major, unsigned int* minor, unsigned int* subminor, unsigned int* build);
