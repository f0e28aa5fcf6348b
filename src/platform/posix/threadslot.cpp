// Linux form of the per-thread slots: the values of every slot in one thread_local object, whose
// destructor hands each to its slot's destroy function when the thread ends. The values of other
// threads are out of reach when a slot closes: a library with thread_local objects stays loaded
// while threads with such objects live, and at exit only the main thread's (destroyed before the
// static objects) are handed back.
#include "platform/threadslot.h"

#include <new>
#include <vector>

namespace Orvane::Platform {
namespace {

struct ThreadValue {
    const ThreadSlot* slot;
    ThreadSlotDestroy destroy;
    void* value;
};

class ThreadValues {
public:
    ThreadValues() = default;
    ThreadValues(const ThreadValues&) = delete;
    ThreadValues& operator=(const ThreadValues&) = delete;
    ~ThreadValues() {
        for (const ThreadValue& entry : m_values)
            if (entry.value != nullptr) entry.destroy(entry.value);
    }

    ThreadValue* Find(const ThreadSlot* slot) noexcept {
        for (ThreadValue& entry : m_values)
            if (entry.slot == slot) return &entry;
        return nullptr;
    }

    void Add(const ThreadValue& entry) { m_values.push_back(entry); }

private:
    std::vector<ThreadValue> m_values;
};

thread_local ThreadValues t_values;

}  // namespace

ThreadSlot::ThreadSlot(ThreadSlotDestroy destroy) noexcept : m_destroy(destroy), m_open(true) {}

ThreadSlot::~ThreadSlot() { m_open = false; }

void* ThreadSlot::Get() const noexcept {
    if (!m_open) return nullptr;
    const ThreadValue* entry = t_values.Find(this);
    return entry != nullptr ? entry->value : nullptr;
}

bool ThreadSlot::Set(void* value) noexcept {
    if (!m_open) return false;
    if (ThreadValue* entry = t_values.Find(this)) {
        entry->value = value;
        return true;
    }
    try {
        t_values.Add({this, m_destroy, value});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace Orvane::Platform
