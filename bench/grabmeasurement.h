// What the grab benchmarks share: counting images as a receiver gets them, measuring the
// steady state of a grabbing camera, and the memcpy bound for the same bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "allocationcounter.h"

namespace OrvBench {

inline constexpr std::uint64_t kImagesPerBatch = 64;

// Touches the last byte of each image, counts it and wakes the benchmark at its target.
class ImageCounter {
public:
    void Count(const void* buffer, std::uint64_t size) {
        benchmark::DoNotOptimize(static_cast<const unsigned char*>(buffer)[size - 1]);
        m_imageSize.store(size, std::memory_order_relaxed);
        if (m_images.fetch_add(1) + 1 >= m_target.load()) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_reached.notify_all();
        }
    }

    std::uint64_t Images() const { return m_images.load(); }
    std::uint64_t ImageSize() const { return m_imageSize.load(std::memory_order_relaxed); }

    void WaitForMore(std::uint64_t count) {
        const std::uint64_t target = m_images.load() + count;
        m_target = target;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_reached.wait(lock, [&] { return m_images.load() >= target; });
    }

private:
    std::atomic<std::uint64_t> m_images{0};
    std::atomic<std::uint64_t> m_imageSize{0};
    std::atomic<std::uint64_t> m_target{std::numeric_limits<std::uint64_t>::max()};
    std::mutex m_mutex;
    std::condition_variable m_reached;
};

// The steady state of a grabbing camera that feeds the counter: rate and allocations per image.
inline void MeasureGrab(benchmark::State& state, ImageCounter& counter, std::uint64_t imageSize) {
    counter.WaitForMore(kImagesPerBatch);  // past the start
    if (counter.ImageSize() != imageSize) {
        state.SkipWithError(("the camera delivers " + std::to_string(counter.ImageSize()) + " bytes per image, not " +
                             std::to_string(imageSize))
                                .c_str());
        return;
    }
    const std::uint64_t allocationsBefore = AllocationCount();
    const std::uint64_t imagesBefore = counter.Images();
    while (state.KeepRunningBatch(kImagesPerBatch)) counter.WaitForMore(kImagesPerBatch);
    const std::uint64_t images = counter.Images() - imagesBefore;
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;

    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(imageSize));
    state.counters["allocs_per_image"] = static_cast<double>(allocations) / static_cast<double>(images);
}

// The bound: copying the image's bytes once.
inline void MemcpyImage(benchmark::State& state, std::uint64_t imageSize) {
    const std::vector<unsigned char> source(imageSize, 0x5A);
    std::vector<unsigned char> target(imageSize);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), imageSize);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(imageSize));
}

}  // namespace OrvBench
