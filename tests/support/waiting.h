// Waiting for what other threads do (the SDK's grab and removal threads), with a timeout
// generous enough for a loaded machine under a sanitizer: a test that waits it out fails.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace OrvTest {

constexpr std::chrono::seconds kTimeout{60};

// For states that no notification announces (a counted grab ending by itself): polls the
// condition; false when it still fails at the timeout.
bool WaitUntil(const std::function<bool()>& condition);

// Values that other threads record and the test waits for.
template <typename Value>
class Recorder {
public:
    // Tells the waiters under the lock: a waiter may destroy the recorder as soon as it has
    // seen the value, while the adding thread is still on its way out.
    void Add(Value value = Value{}) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(std::move(value));
        m_changed.notify_all();
    }
    // True once there are that many.
    bool WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kTimeout, [&] { return m_values.size() >= count; });
    }
    std::vector<Value> Values() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }
    std::size_t Count() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_values.size();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Value> m_values;
};

}  // namespace OrvTest
