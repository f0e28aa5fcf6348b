// The grab iterator's queue between a producer thread and the consumer, without Python: under
// ThreadSanitizer too, which the Python tests cannot run under.
#include "../src/framequeue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace OrvPython {
namespace {

using namespace std::chrono_literals;

// A kept buffer that counts its releases, and the thread of the last one.
struct Buffers {
    std::atomic<int> released{0};
    std::atomic<std::thread::id> releasedOn{};
    std::shared_ptr<void> Make() {
        return {new int(0), [this](void* bytes) {
                    delete static_cast<int*>(bytes);
                    releasedOn = std::this_thread::get_id();
                    ++released;
                }};
    }
};

void PushNumbered(FrameQueue& queue, std::uint64_t number, Buffers* buffers = nullptr) {
    std::unique_ptr<Frame> frame = queue.TakeEmpty();
    EXPECT_FALSE(frame->buffer) << "a reused frame still keeps the buffer of an earlier image";
    frame->facts.imageNumber = number;
    frame->succeeded = true;
    if (buffers != nullptr) frame->buffer = buffers->Make();
    queue.Push(std::move(frame));
}

TEST(FrameQueueTest, FramesCrossInOrderAndAreReusedOnceTheConsumerLetsGo) {
    const auto queue = std::make_shared<FrameQueue>(4);
    constexpr std::uint64_t kImages = 20000;
    Buffers buffers;
    std::thread producer([&] {
        for (std::uint64_t number = 1; number <= kImages; ++number) PushNumbered(*queue, number, &buffers);
    });
    std::set<const Frame*> frames;
    for (std::uint64_t expected = 1; expected <= kImages; ++expected) {
        HandedOutFrame frame = queue->PopFor(10s);
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->facts.imageNumber, expected);
        ASSERT_TRUE(frame->succeeded && frame->buffer);
        frames.insert(frame.get());
    }
    const std::thread::id producerId = producer.get_id();
    producer.join();
    // The ring's frames and the two in hand, not one per image; each buffer let go on reuse,
    // on the producer's thread (all but the few still in the spare frames).
    EXPECT_LE(frames.size(), 4U + 3U);
    EXPECT_GE(buffers.released.load(), static_cast<int>(kImages - frames.size()));
    EXPECT_EQ(buffers.releasedOn.load(), producerId);
    EXPECT_TRUE(queue->IsEmpty());
}

TEST(FrameQueueTest, AFullQueueHoldsTheProducerBackUntilAFrameIsTaken) {
    const auto queue = std::make_shared<FrameQueue>(2);
    std::atomic<std::uint64_t> pushed{0};
    std::thread producer([&] {
        for (std::uint64_t number = 1; number <= 3; ++number) {
            PushNumbered(*queue, number);
            pushed = number;
        }
    });
    while (pushed.load() < 2) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(pushed.load(), 2U) << "the third frame went past a full queue";
    EXPECT_EQ(queue->PopFor(10s)->facts.imageNumber, 1U);
    producer.join();
    EXPECT_EQ(queue->PopFor(10s)->facts.imageNumber, 2U);
    EXPECT_EQ(queue->PopFor(10s)->facts.imageNumber, 3U);
    EXPECT_FALSE(queue->PopFor(1ms)) << "an empty queue handed out a frame";
}

TEST(FrameQueueTest, CloseReleasesBothSidesAndFreesWhatComesBack) {
    const auto queue = std::make_shared<FrameQueue>(1);
    Buffers buffers;
    PushNumbered(*queue, 1, &buffers);
    std::thread blockedProducer([&] { PushNumbered(*queue, 2, &buffers); });
    HandedOutFrame first = queue->PopFor(10s);
    ASSERT_TRUE(first);
    blockedProducer.join();  // room again
    std::thread waitingProducer([&] { PushNumbered(*queue, 3, &buffers); });
    std::this_thread::sleep_for(20ms);
    queue->Close();
    waitingProducer.join();  // released, its frame dropped
    EXPECT_EQ(buffers.released.load(), 1);

    // What is queued still comes out; then a waiting consumer returns at once.
    EXPECT_EQ(queue->PopFor(10s)->facts.imageNumber, 2U);
    EXPECT_EQ(buffers.released.load(), 2) << "a frame that came back after the close was kept";
    std::thread consumer([&] { EXPECT_FALSE(queue->PopFor(1h)); });
    consumer.join();
    first.reset();
    EXPECT_EQ(buffers.released.load(), 3);
    PushNumbered(*queue, 4, &buffers);
    EXPECT_TRUE(queue->IsEmpty()) << "a closed queue took a frame";
}

}  // namespace
}  // namespace OrvPython
