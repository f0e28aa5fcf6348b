// The per-thread slots: each thread sees its own value, and a thread's value goes to the
// slot's destroy function when the thread ends.
#include "platform/threadslot.h"

#include <gtest/gtest.h>

#include <atomic>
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
    static ThreadSlot* const slot = CreateThreadSlot(&CountDestroyed);
    ASSERT_NE(slot, nullptr);
    g_destroyed = 0;
    EXPECT_EQ(GetThreadSlotValue(slot), nullptr);
    std::vector<std::thread> threads;
    for (int weight = 1; weight <= 8; ++weight) {
        threads.emplace_back([weight] {
            EXPECT_EQ(GetThreadSlotValue(slot), nullptr);
            auto* value = new int(weight);
            ASSERT_TRUE(SetThreadSlotValue(slot, value));
            EXPECT_EQ(GetThreadSlotValue(slot), value);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(g_destroyed, 36) << "each thread's value once";
    EXPECT_EQ(GetThreadSlotValue(slot), nullptr) << "another thread's value seen";
}

}  // namespace
}  // namespace Orvane::Platform
