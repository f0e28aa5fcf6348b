// Windows form of the per-thread slots: fiber-local storage, whose callback the system runs
// when a thread ends (for the thread's own fiber, which is the thread unless it made fibers).
#include "platform/threadslot.h"

#include <windows.h>

#include <cstdint>

namespace Orvane::Platform {

ThreadSlot* CreateThreadSlot(ThreadSlotDestroy destroy) {
    const DWORD index = FlsAlloc(destroy);
    if (index == FLS_OUT_OF_INDEXES) return nullptr;
    // The index as the slot's value: slots are numbers here, offset by one so that none is null.
    return reinterpret_cast<ThreadSlot*>(static_cast<std::uintptr_t>(index) +
                                         1);  // NOLINT(performance-no-int-to-ptr): a number, never dereferenced
}

namespace {

DWORD IndexOf(ThreadSlot* slot) { return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(slot) - 1); }

}  // namespace

void* GetThreadSlotValue(ThreadSlot* slot) noexcept { return FlsGetValue(IndexOf(slot)); }

bool SetThreadSlotValue(ThreadSlot* slot, void* value) noexcept { return FlsSetValue(IndexOf(slot), value) != 0; }

}  // namespace Orvane::Platform
