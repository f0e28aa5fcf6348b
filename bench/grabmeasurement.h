// What the grab benchmarks share: counting images as a receiver gets them, measuring the
// steady state of a grabbing camera (rate, CPU time of the whole process per image, heap
// allocations per image), and the memcpy bound for the same bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "allocationcounter.h"

namespace OrvBench {

// The benchmark's thread waits for a batch of images at a time, and each batch costs the
// camera's thread a wake-up of it (on a virtual machine several microseconds: an interrupt to an
// idle processor). A run waits for about kBatchesPerRun batches of at least kImagesPerBatch
// images: sized from the run's iterations alone, so that every repetition counts as many.
inline constexpr std::uint64_t kImagesPerBatch = 64;
inline constexpr std::int64_t kBatchesPerRun = 50;
// The grab engine's pool: the memcpy bound writes into as many buffers, in turn.
inline constexpr std::size_t kEngineBufferCount = 10;
inline constexpr std::size_t kPageSize = 4096;

// CPU time of every thread of the process (the grab threads of the SDK and of Aravis, not only
// the benchmark's), in nanoseconds.
inline std::uint64_t ProcessCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000U + static_cast<std::uint64_t>(now.tv_nsec);
}

struct FreeAligned {
    void operator()(unsigned char* buffer) const { std::free(buffer); }
};
using AlignedBuffer = std::unique_ptr<unsigned char, FreeAligned>;

// A page-aligned buffer, every page touched.
inline AlignedBuffer PageAlignedBuffer(std::size_t size, unsigned char fill) {
    const std::size_t rounded = (size + kPageSize - 1) / kPageSize * kPageSize;
    AlignedBuffer buffer(static_cast<unsigned char*>(std::aligned_alloc(kPageSize, rounded)));
    if (buffer) std::memset(buffer.get(), fill, rounded);
    return buffer;
}

// Touches the last byte of each image, counts it and wakes the benchmark at its target: once,
// from the first image that reaches it (a wake-up per image while the benchmark's thread is
// being scheduled would cost the camera's thread a system call each).
class ImageCounter {
public:
    void Count(const void* buffer, std::uint64_t size) {
        benchmark::DoNotOptimize(static_cast<const unsigned char*>(buffer)[size - 1]);
        m_imageSize.store(size, std::memory_order_relaxed);
        const std::uint64_t images = m_images.fetch_add(1) + 1;
        std::uint64_t target = m_target.load();
        if (images >= target && m_target.compare_exchange_strong(target, kNoTarget)) {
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
    static constexpr std::uint64_t kNoTarget = std::numeric_limits<std::uint64_t>::max();

    std::atomic<std::uint64_t> m_images{0};
    std::atomic<std::uint64_t> m_imageSize{0};
    std::atomic<std::uint64_t> m_target{kNoTarget};
    std::mutex m_mutex;
    std::condition_variable m_reached;
};

// The steady state of a grabbing camera that feeds the counter: rate and allocations per image.
// The rate counts the images the receiver got in the measured time, not the batches waited
// for: the camera goes on delivering while the benchmark's thread is woken after each batch.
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
    const std::uint64_t cpuBefore = ProcessCpuNanoseconds();
    const std::int64_t batch = std::max<std::int64_t>(kImagesPerBatch, state.max_iterations / kBatchesPerRun);
    while (state.KeepRunningBatch(batch)) counter.WaitForMore(static_cast<std::uint64_t>(batch));
    const std::uint64_t cpu = ProcessCpuNanoseconds() - cpuBefore;
    const std::uint64_t images = counter.Images() - imagesBefore;
    const std::uint64_t allocations = AllocationCount() - allocationsBefore;

    state.SetItemsProcessed(static_cast<std::int64_t>(images));
    state.SetBytesProcessed(static_cast<std::int64_t>(images * imageSize));
    state.counters["allocs_per_image"] = static_cast<double>(allocations) / static_cast<double>(images);
    state.counters["process_cpu_ns_per_image"] = static_cast<double>(cpu) / static_cast<double>(images);
}

// The bound: copying the image's bytes once, from a page-aligned frame into a ring of as many
// page-aligned buffers as the grab engine has (buffers whose spacing modulo a page is odd make
// the C library's copy many times slower and the bound meaningless).
inline void MemcpyImage(benchmark::State& state, std::uint64_t imageSize) {
    const auto size = static_cast<std::size_t>(imageSize);
    const AlignedBuffer source = PageAlignedBuffer(size, 0x5A);
    std::vector<AlignedBuffer> ring;
    for (std::size_t index = 0; index < kEngineBufferCount; ++index) ring.push_back(PageAlignedBuffer(size, 0));
    for (const AlignedBuffer& buffer : ring) {
        if (!buffer || !source) {
            state.SkipWithError("the buffers cannot be allocated");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        std::memcpy(ring[next].get(), source.get(), size);
        next = (next + 1) % kEngineBufferCount;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(imageSize));
}

}  // namespace OrvBench
