// An object made at its first use, which any number of threads may ask for at once: a caller
// that finds none makes one and offers it, the first offer wins, a losing caller deletes its
// own (never seen by anyone) and takes the winner, so every caller gets the same object. Once
// made, asking costs one acquire load and takes no lock. A make that throws leaves it unmade.
// The objects made here only hold pointers, so making one more that is thrown away costs
// nothing worth a lock.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace Orvane::Cameras {

template <typename T>
class LazyObject {
public:
    LazyObject() = default;
    ~LazyObject() { std::unique_ptr<T>(m_object.load(std::memory_order_acquire)).reset(); }
    LazyObject(const LazyObject&) = delete;
    LazyObject& operator=(const LazyObject&) = delete;

    // make() returns std::unique_ptr of T or of a class derived from it.
    template <typename Make>
    T& Get(Make&& make) {
        T* object = m_object.load(std::memory_order_acquire);
        if (object != nullptr) return *object;
        std::unique_ptr<T> made = std::forward<Make>(make)();
        // On failure, object receives the winner.
        if (m_object.compare_exchange_strong(object, made.get(), std::memory_order_acq_rel,
                                             std::memory_order_acquire)) {
            return *made.release();
        }
        return *object;
    }

private:
    std::atomic<T*> m_object{nullptr};
};

}  // namespace Orvane::Cameras
