// The per-thread slots: each thread sees its own value, and a thread's value goes to the
// slot's destroy function when the thread ends.
#include "platform/threadslot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Orvane::Platform {
namespace {

std::atomic<int> g_destroyed{0};

void CountDestroyed(void* value) {
    g_destroyed += *static_cast<int*>(value);
    delete static_cast<int*>(value);
}

TEST(ThreadSlot, KeepsAValuePerThreadAndDestroysItWithTheThread) {
    static ThreadSlot slot(&CountDestroyed);
    g_destroyed = 0;
    EXPECT_EQ(slot.Get(), nullptr);
    std::vector<std::thread> threads;
    for (int weight = 1; weight <= 8; ++weight) {
        threads.emplace_back([weight] {
            EXPECT_EQ(slot.Get(), nullptr);
            auto* value = new int(weight);
            ASSERT_TRUE(slot.Set(value));
            EXPECT_EQ(slot.Get(), value);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(g_destroyed, 36) << "each thread's value once";
    EXPECT_EQ(slot.Get(), nullptr) << "another thread's value seen";
}

#if defined(_WIN32)
// A library can be unloaded while its process's threads go on: closing the slot hands back the
// values left (on Linux the library stays loaded while such threads live).
TEST(ThreadSlot, ClosingHandsBackTheValuesLeft) {
    g_destroyed = 0;
    auto slot = std::make_unique<ThreadSlot>(&CountDestroyed);
    ASSERT_TRUE(slot->Set(new int(5)));
    slot.reset();
    EXPECT_EQ(g_destroyed, 5);
}
#endif

}  // namespace
}  // namespace Orvane::Platform
