// Out-of-memory exceptions prepared at load, so that an allocation failure can be reported
// without allocating, and the memory reserve given back on the first one.
#pragma once

#include "orvpylonwrapper3x/orvexception.h"

namespace Orvane::Exception {

enum class OutOfMemoryKind : int {
    FrameworkMemoryException = 0,  // no such framework on this platform; kept for the numbering
    AtlException = 1,              // likewise
    BadAlloc = 2,
    Boost = 3,
    Other = 4,
};

inline constexpr std::size_t kMemoryReserveSize = 1000000;

// Creates the prepared exceptions and the reserve; runs at library load (later calls do nothing).
void PrepareOutOfMemoryProvisions();

// The prepared exception of a kind (copy it before use). BadAlloc releases the reserve, once.
const COrvException& GetOutOfMemoryException(OutOfMemoryKind kind);

// Whether the reserve is still held (for diagnostics and tests).
bool HasMemoryReserve();

}  // namespace Orvane::Exception
