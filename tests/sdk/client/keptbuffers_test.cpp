// Kept image buffers go back to the camera's bin at their release, and the next hand-over
// offers them to the grab engine in place of fresh memory: bounded, by capacity, and freed
// once the camera is gone. The engine's side is a fake owner that records what it is offered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <pylon/GrabResultPtr.h>

#include "client/keptbufferbin.h"
#include "runtimeinterface/runtimeinterface.h"

namespace {

using OrvSdk::Client::KeptBufferBin;

constexpr std::uint64_t kCapacity = 4096;

// The engine: each hand-over records the replacement it is offered, which is then its own.
class Engine final : public OrvSdk::IGrabBufferOwner {
public:
    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine() {
        for (void* buffer : offered) std::free(buffer);
    }
    void HandOverBuffer(void* replacement) noexcept override { offered.push_back(replacement); }

    // A handler keeps a fresh buffer of `capacity` bytes, delivered as the engine delivers it.
    std::shared_ptr<void> Keep(const std::shared_ptr<KeptBufferBin>& bin, std::uint64_t capacity = kCapacity) {
        OrvSdk::GrabResultData result;
        result.buffer = std::malloc(static_cast<std::size_t>(capacity));
        result.imageSize = capacity;
        result.bufferCapacity = capacity;
        result.bufferOwner = this;
        const Pylon::CGrabResultData data(result, nullptr, bin);
        return data.GetSharedBuffer();
    }

    std::size_t OfferedCount() const {
        return static_cast<std::size_t>(
            std::count_if(offered.begin(), offered.end(), [](void* buffer) { return buffer != nullptr; }));
    }

    std::vector<void*> offered;
};

TEST(KeptBuffersTest, AReleasedBufferIsOfferedAtTheNextHandOver) {
    Engine engine;
    auto bin = std::make_shared<KeptBufferBin>(OrvSdk::kGrabBufferCount);
    std::shared_ptr<void> first = engine.Keep(bin);
    void* const released = first.get();
    first.reset();
    const std::shared_ptr<void> second = engine.Keep(bin);
    ASSERT_EQ(engine.offered.size(), 2U);
    EXPECT_EQ(engine.offered[0], nullptr);  // nothing released yet: the engine allocates
    EXPECT_EQ(engine.offered[1], released);
    EXPECT_NE(second.get(), released);
}

TEST(KeptBuffersTest, TheBinHoldsNoMoreThanThePoolsBufferCount) {
    constexpr std::size_t kMore = OrvSdk::kGrabBufferCount + 3;
    Engine engine;
    auto bin = std::make_shared<KeptBufferBin>(OrvSdk::kGrabBufferCount);
    std::vector<std::shared_ptr<void>> kept;
    for (std::size_t i = 0; i < kMore; ++i) kept.push_back(engine.Keep(bin));
    kept.clear();  // the ones past the bound are freed (the leak check sees any that is not)
    for (std::size_t i = 0; i < kMore; ++i) kept.push_back(engine.Keep(bin));
    EXPECT_EQ(engine.OfferedCount(), OrvSdk::kGrabBufferCount);
}

TEST(KeptBuffersTest, ABufferOfAnotherCapacityIsNotOffered) {
    Engine engine;
    auto bin = std::make_shared<KeptBufferBin>(OrvSdk::kGrabBufferCount);
    std::shared_ptr<void> late = engine.Keep(bin, kCapacity);
    engine.Keep(bin, kCapacity).reset();
    std::shared_ptr<void> larger = engine.Keep(bin, 2 * kCapacity);  // the pool grew
    void* const released = larger.get();
    larger.reset();
    late.reset();  // of the size before: freed
    const std::shared_ptr<void> next = engine.Keep(bin, 2 * kCapacity);
    ASSERT_EQ(engine.offered.size(), 4U);
    EXPECT_EQ(engine.offered[2], nullptr);
    EXPECT_EQ(engine.offered[3], released);
    EXPECT_EQ(engine.OfferedCount(), 1U);
}

// The camera's destruction closes the bin; a buffer kept past it is freed at its release,
// and its owner keeps the bin's memory until then.
TEST(KeptBuffersTest, ABufferReleasedAfterTheCameraIsGoneIsFreed) {
    Engine engine;
    auto bin = std::make_shared<KeptBufferBin>(OrvSdk::kGrabBufferCount);
    engine.Keep(bin).reset();  // held, then freed by the Close
    std::shared_ptr<void> kept = engine.Keep(bin);
    bin->Close();
    engine.Keep(bin).reset();
    EXPECT_EQ(engine.OfferedCount(), 1U);
    bin.reset();
    kept.reset();  // the bin's last owner
}

}  // namespace
