// The prepared out-of-memory exceptions and the memory reserve, under one plain mutex.
#include "tools/common/diagnostics/outofmemory.h"

#include <memory>
#include <mutex>
#include <new>

namespace Orvane::Exception {
namespace {

// Holds what reporting an allocation failure needs, built before memory runs out: five finished
// exceptions and a block of memory that can be given back. One function-local static owns both,
// and the accessors lock its mutex because the reserve can change. The exceptions are const, so a
// returned reference stays usable after the lock is released.
struct OutOfMemoryProvisions {
    std::mutex mutex;
    std::unique_ptr<char[]> reserve{new (std::nothrow) char[kMemoryReserveSize]};
    const COrvException exceptions[5] = {
        COrvException(std::wstring(L"Out of memory - CMemoryException")),
        COrvException(std::wstring(L"Out of memory - AtlException")),
        COrvException(std::wstring(L"Out of memory - bad_alloc")),
        COrvException(std::wstring(L"Out of memory - Boost")),
        COrvException(std::wstring(L"Out of memory")),
    };
};

OutOfMemoryProvisions& Provisions() {
    static OutOfMemoryProvisions provisions;
    return provisions;
}

}  // namespace

void PrepareOutOfMemoryProvisions() { Provisions(); }

const COrvException& GetOutOfMemoryException(OutOfMemoryKind kind) {
    OutOfMemoryProvisions& provisions = Provisions();
    const std::lock_guard<std::mutex> lock(provisions.mutex);
    // Freed before the caller copies the exception, so that the copy finds memory; later resets do
    // nothing.
    if (kind == OutOfMemoryKind::BadAlloc) provisions.reserve.reset();
    const auto index = static_cast<int>(kind);
    // A value outside the enumeration gets the general text at index 4.
    return provisions.exceptions[index >= 0 && index < 4 ? index : 4];
}

bool HasMemoryReserve() {
    OutOfMemoryProvisions& provisions = Provisions();
    const std::lock_guard<std::mutex> lock(provisions.mutex);
    return provisions.reserve != nullptr;
}

}  // namespace Orvane::Exception
