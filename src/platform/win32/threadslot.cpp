// Windows form of the per-thread slots: fiber-local storage, whose callback the system runs
// when a thread ends (for the thread's own fiber, which is the thread unless it made fibers)
// and, for every value left, when the slot is freed.
#include "platform/threadslot.h"

#include <windows.h>

namespace Orvane::Platform {

ThreadSlot::ThreadSlot(ThreadSlotDestroy destroy) noexcept : m_destroy(destroy) {
    const DWORD index = FlsAlloc(m_destroy);
    m_open = index != FLS_OUT_OF_INDEXES;
    m_index = index;
}

ThreadSlot::~ThreadSlot() {
    if (!m_open) return;
    m_open = false;
    FlsFree(static_cast<DWORD>(m_index));
}

void* ThreadSlot::Get() const noexcept { return m_open ? FlsGetValue(static_cast<DWORD>(m_index)) : nullptr; }

bool ThreadSlot::Set(void* value) noexcept { return m_open && FlsSetValue(static_cast<DWORD>(m_index), value) != 0; }

}  // namespace Orvane::Platform
