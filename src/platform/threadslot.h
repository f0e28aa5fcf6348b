// Platform layer: one pointer per thread and slot, given to the slot's destroy function when its
// thread ends. Portable code keeps its per-thread objects here rather than in thread_local
// objects with destructors, which the Windows toolchain (mingw-w64 with winpthreads) runs after
// it has freed their storage, corrupting the heap whenever such a thread ends.
#pragma once

namespace Orvane::Platform {

using ThreadSlotDestroy = void (*)(void* value);

// Never defined: a slot is only ever handed back to these functions.
struct ThreadSlot;

// A slot lives as long as the process (made once, in a function's static); nullptr when the
// system has no slot left.
ThreadSlot* CreateThreadSlot(ThreadSlotDestroy destroy);

// The calling thread's value of the slot, null until set.
void* GetThreadSlotValue(ThreadSlot* slot) noexcept;
// Sets the value that the slot's destroy function gets when the thread ends; false when the
// system could not keep it (the caller still owns it then).
bool SetThreadSlotValue(ThreadSlot* slot, void* value) noexcept;

}  // namespace Orvane::Platform
