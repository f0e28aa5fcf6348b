// Platform layer: one pointer per thread and slot, given to the slot's destroy function when its
// thread ends. Portable code keeps its per-thread objects here rather than in thread_local
// objects with destructors, which the Windows toolchain (mingw-w64 with winpthreads) runs after
// it has freed their storage, corrupting the heap whenever such a thread ends.
#pragma once

#include <cstdint>

namespace Orvane::Platform {

using ThreadSlotDestroy = void (*)(void* value);

// Meant to be a static object of the library that uses it. Its destruction (with the library's
// static objects) closes the slot: on Windows every thread's value then goes to destroy, since a
// library can be unloaded while the threads of its process go on. A closed slot, or one the
// system had no room for, keeps nothing: Get gives null and Set false.
class ThreadSlot {
public:
    explicit ThreadSlot(ThreadSlotDestroy destroy) noexcept;
    ~ThreadSlot();
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    // The calling thread's value, null until set.
    void* Get() const noexcept;
    // Sets the value that destroy gets when the thread ends; false when the slot could not keep
    // it (the caller still owns it then).
    bool Set(void* value) noexcept;

private:
    ThreadSlotDestroy m_destroy;
#if defined(_WIN32)
    std::uintptr_t m_index = 0;  // the system's number of the slot
#endif
    bool m_open = false;
};

}  // namespace Orvane::Platform
