// Linux form of the per-thread slots: the values of every slot in one thread_local object, whose
// destructor hands each to its slot's destroy function when the thread ends.
#include "platform/threadslot.h"

#include <new>
#include <utility>
#include <vector>

namespace Orvane::Platform {

struct ThreadSlot {
    ThreadSlotDestroy destroy;
};

namespace {

class ThreadValues {
public:
    ThreadValues() = default;
    ThreadValues(const ThreadValues&) = delete;
    ThreadValues& operator=(const ThreadValues&) = delete;
    ~ThreadValues() {
        for (const auto& [slot, value] : m_values)
            if (value != nullptr) slot->destroy(value);
    }

    void** Find(const ThreadSlot* slot) noexcept {
        for (auto& [held, value] : m_values)
            if (held == slot) return &value;
        return nullptr;
    }

    void Add(ThreadSlot* slot, void* value) { m_values.emplace_back(slot, value); }

private:
    std::vector<std::pair<ThreadSlot*, void*>> m_values;
};

thread_local ThreadValues t_values;

}  // namespace

ThreadSlot* CreateThreadSlot(ThreadSlotDestroy destroy) { return new (std::nothrow) ThreadSlot{destroy}; }

void* GetThreadSlotValue(ThreadSlot* slot) noexcept {
    void** value = t_values.Find(slot);
    return value != nullptr ? *value : nullptr;
}

bool SetThreadSlotValue(ThreadSlot* slot, void* value) noexcept {
    if (void** held = t_values.Find(slot)) {
        *held = value;
        return true;
    }
    try {
        t_values.Add(slot, value);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace Orvane::Platform
