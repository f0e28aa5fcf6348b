// Images per second that reach the application's callback through the camera object's event
// bridge, beside an SDK image handler registered directly on the same emulated camera and
// memcpy of the same bytes per image (the physical bound), at 640 x 480 and 1920 x 1080 Mono8
// on unpaced cameras. Targets: the callback at least 98 % of the direct rate, the camera at
// least half the memcpy rate, 0 heap allocations per image in steady state (this program's
// global operator new counts them).
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <pylon/PylonIncludes.h>

#include "allocationcounter.h"
#include "com/orvpylonwrapperbase/instantcameragige.h"
#include "com/orvpylonwrapperbase/pylonlib.h"


namespace {

constexpr std::uint64_t kImagesPerBatch = 64;

// One camera of the bench description per image size.
struct ImageFormat {
    const char* name;
    const char* serial;
    std::uint64_t imageSize;
};
constexpr ImageFormat kFormats[] = {
    {"Mono8_640x480", "41000001", 640 * 480},
    {"Mono8_1920x1080", "41000002", 1920 * 1080},
};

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

class DirectHandler final : public Pylon::CImageEventHandler {
public:
    explicit DirectHandler(ImageCounter& counter) : m_counter(counter) {}
    void OnImageGrabbed(Pylon::CInstantCamera& /*camera*/, const Pylon::CGrabResultPtr& grabResult) override {
        m_counter.Count(grabResult->GetBuffer(), grabResult->GetImageSize());
    }

private:
    ImageCounter& m_counter;
};

Pylon::CBaslerGigEInstantCamera* NewSdkCamera(const ImageFormat& format) {
    Pylon::CDeviceInfo info;
    info.SetSerialNumber(format.serial);
    return new Pylon::CBaslerGigEInstantCamera(Pylon::CTlFactory::GetInstance().CreateFirstDevice(info));
}

// The runtime for one benchmark, as a detection call holds it: the build's runtime library
// first on PATH, the bench description, no trace.
std::shared_ptr<PylonLib> AcquireRuntime() {
    static const bool pathSet = [] {
        const char* path = std::getenv("PATH");
        const std::string value = std::string(ORV_BENCH_SDK_RUNTIME_DIR) + (path ? std::string(":") + path : "");
        return setenv("PATH", value.c_str(), 1) == 0;
    }();
    static_cast<void>(pathSet);
    setenv("ORV_CAMERA_EMULATION", ORV_WRAPPER_GRAB_BENCH_DESCRIPTION, 1);
    unsetenv("ORV_SDK_TRACE");
    return PylonLib::Acquire();
}

// The steady state of a grabbing camera that feeds the counter: rate and allocations per image.
void MeasureGrab(benchmark::State& state, ImageCounter& counter, const ImageFormat& format) {
    counter.WaitForMore(kImagesPerBatch);  // past the start
    if (counter.ImageSize() != format.imageSize) {
        state.SkipWithError(("the camera delivers " + std::to_string(counter.ImageSize()) + " bytes per image, not " +
                             std::to_string(format.imageSize))
                                .c_str());
        return;
    }
    const std::uint64_t allocationsBefore = OrvBench::AllocationCount();
    const std::uint64_t imagesBefore = counter.Images();
    while (state.KeepRunningBatch(kImagesPerBatch)) counter.WaitForMore(kImagesPerBatch);
    const std::uint64_t images = counter.Images() - imagesBefore;
    const std::uint64_t allocations = OrvBench::AllocationCount() - allocationsBefore;

    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(format.imageSize));
    state.counters["allocs_per_image"] = static_cast<double>(allocations) / static_cast<double>(images);
}

// The reference: an SDK image handler registered on the SDK camera itself.
void SdkHandlerGrab(benchmark::State& state, const ImageFormat& format) {
    try {
        const auto runtime = AcquireRuntime();
        ImageCounter counter;
        DirectHandler handler(counter);
        const std::unique_ptr<Pylon::CBaslerGigEInstantCamera> camera(NewSdkCamera(format));
        camera->RegisterImageEventHandler(&handler, Pylon::RegistrationMode_Append, Pylon::Cleanup_None);
        camera->Open();
        camera->StartGrabbing();
        MeasureGrab(state, counter, format);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// The same images through the camera object: the bridge, the grab-result object and the
// application's callback.
void EventBridgeGrab(benchmark::State& state, const ImageFormat& format) {
    try {
        const auto runtime = AcquireRuntime();
        ImageCounter counter;
        const auto camera = std::make_unique<InstantCameraGigE>(NewSdkCamera(format));
        camera->SetImageGrabbedCallback(
            [&counter](GrabResultWrapper& result) { counter.Count(result.GetBuffer(), result.GetImageSize()); });
        camera->Open();
        camera->StartGrabbing();
        MeasureGrab(state, counter, format);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    } catch (const Orvane::COrvException&) {
        state.SkipWithError("the camera object failed");
    }
}

// The bound: copying the image's bytes once.
void MemcpyImage(benchmark::State& state, const ImageFormat& format) {
    const std::vector<unsigned char> source(format.imageSize, 0x5A);
    std::vector<unsigned char> target(format.imageSize);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), format.imageSize);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(format.imageSize));
}

// The three paths of one image size run one after the other, so they meet the machine in the
// same state.
const bool g_registered = [] {
    for (const ImageFormat& format : kFormats) {
        const std::string size = format.name;
        benchmark::RegisterBenchmark((size + "/SdkImageHandler").c_str(), SdkHandlerGrab, format)->UseRealTime();
        benchmark::RegisterBenchmark((size + "/EventBridgeCallback").c_str(), EventBridgeGrab, format)->UseRealTime();
        benchmark::RegisterBenchmark((size + "/Memcpy").c_str(), MemcpyImage, format);
    }
    return true;
}();

}  // namespace
