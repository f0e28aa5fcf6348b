// Frames per second that an emulated camera delivers to an image receiver with no pacing, beside
// memcpy of the same bytes per frame, and the heap allocations per image in steady state (the
// global operator new of this program counts them; the target is 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "allocationcounter.h"
#include "GenICam/GenericException.h"
#include "runtimeinterface/runtimeinterface.h"


namespace {

// The description with one camera per image size, both as fast as the machine allows.
constexpr const char* kDescription = ORV_GRAB_BENCH_DESCRIPTION;
constexpr std::uint64_t kImagesPerBatch = 64;

// Touches each image, counts it and wakes the benchmark when its target count is reached.
class CountingReceiver final : public OrvSdk::IDeviceEvents {
public:
    void OnImageGrabbed(const OrvSdk::GrabResultData& result) override {
        benchmark::DoNotOptimize(static_cast<const unsigned char*>(result.buffer)[result.imageSize - 1]);
        if (m_images.fetch_add(1) + 1 >= m_target.load()) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_reached.notify_all();
        }
    }
    void OnDeviceRemoved() override {}

    std::uint64_t Images() const { return m_images.load(); }

    void WaitForMore(std::uint64_t count) {
        const std::uint64_t target = m_images.load() + count;
        m_target = target;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_reached.wait(lock, [&] { return m_images.load() >= target; });
    }

private:
    std::atomic<std::uint64_t> m_images{0};
    std::atomic<std::uint64_t> m_target{std::numeric_limits<std::uint64_t>::max()};
    std::mutex m_mutex;
    std::condition_variable m_reached;
};

// One camera of the description, open and grabbing until the end of the benchmark.
class GrabbingCamera {
public:
    explicit GrabbingCamera(const char* serial) {
        setenv("ORV_CAMERA_EMULATION", kDescription, 1);
        m_runtime = OrvSdkRuntimeEntry(OrvSdk::kRuntimeInterfaceVersion);
        m_runtime->Initialize();
        m_device = m_runtime->CreateDevice({{"SerialNumber", serial}});
        m_device->SetEvents(&m_receiver);
        m_device->Open();
        m_device->StartGrabbing(false, 0, 0, 0);
    }
    ~GrabbingCamera() {
        m_device->StopGrabbing();
        m_runtime->DestroyDevice(m_device);
        m_runtime->Terminate();
    }
    GrabbingCamera(const GrabbingCamera&) = delete;
    GrabbingCamera& operator=(const GrabbingCamera&) = delete;

    CountingReceiver& Receiver() { return m_receiver; }

private:
    CountingReceiver m_receiver;
    OrvSdk::IRuntime* m_runtime = nullptr;
    OrvSdk::IDevice* m_device = nullptr;
};

void EmulatedCameraGrab(benchmark::State& state, const char* serial, std::uint64_t imageSize) {
    std::unique_ptr<GrabbingCamera> camera;
    try {
        camera = std::make_unique<GrabbingCamera>(serial);
    } catch (const GenICam::GenericException& error) {
        state.SkipWithError(error.what());
        return;
    }
    CountingReceiver& receiver = camera->Receiver();
    receiver.WaitForMore(kImagesPerBatch);  // past the start

    const std::uint64_t allocationsBefore = OrvBench::AllocationCount();
    const std::uint64_t imagesBefore = receiver.Images();
    while (state.KeepRunningBatch(kImagesPerBatch)) receiver.WaitForMore(kImagesPerBatch);
    const std::uint64_t images = receiver.Images() - imagesBefore;
    const std::uint64_t allocations = OrvBench::AllocationCount() - allocationsBefore;

    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(imageSize));
    state.counters["allocs_per_image"] = static_cast<double>(allocations) / static_cast<double>(images);
}
BENCHMARK_CAPTURE(EmulatedCameraGrab, Mono8_640x480, "41000001", 640 * 480)->UseRealTime();
BENCHMARK_CAPTURE(EmulatedCameraGrab, Mono8_1920x1080, "41000002", 1920 * 1080)->UseRealTime();

// The bound: copying the frame's bytes once.
void MemcpyFrame(benchmark::State& state, std::uint64_t imageSize) {
    const std::vector<unsigned char> source(imageSize, 0x5A);
    std::vector<unsigned char> target(imageSize);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), imageSize);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(imageSize));
}
BENCHMARK_CAPTURE(MemcpyFrame, Mono8_640x480, 640 * 480);
BENCHMARK_CAPTURE(MemcpyFrame, Mono8_1920x1080, 1920 * 1080);

}  // namespace
