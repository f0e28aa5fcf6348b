// Frames per second that an emulated camera delivers to an image receiver with no pacing, beside
// memcpy of the same bytes per frame and Aravis's fake camera filling as many frames with the
// same moving diagonal, and the heap allocations per image in steady state (the global
// operator new of this program counts them; the target is 0). And the start latency:
// the time from StartGrabbing(1) to the image in the receiver on an open camera that grabbed
// before (target: within two frame times of the steady state), and from Open to the first image
// on a camera that was closed after grabbing (target: within three frame times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include <GenICam/GenericException.h>
#include <arv.h>

#include "countingreceiver.h"
#include "grabmeasurement.h"
#include "runtimeinterface/runtimeinterface.h"

namespace {

// The description with one camera per image size, both as fast as the machine allows.
constexpr const char* kDescription = ORV_GRAB_BENCH_DESCRIPTION;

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

    OrvBench::CountingReceiver& Receiver() { return m_receiver; }

private:
    OrvBench::CountingReceiver m_receiver;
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
    OrvBench::MeasureGrab(state, camera->Receiver().Counter(), imageSize);
}
BENCHMARK_CAPTURE(EmulatedCameraGrab, Mono8_640x480, "41000001", std::uint64_t{640} * 480)->UseRealTime();
BENCHMARK_CAPTURE(EmulatedCameraGrab, Mono8_1920x1080, "41000002", std::uint64_t{1920} * 1080)->UseRealTime();

// Notes when the first image of a start arrives.
class FirstImageReceiver final : public OrvSdk::IDeviceEvents {
public:
    using Clock = std::chrono::steady_clock;

    void OnImageGrabbed(const OrvSdk::GrabResultData& /*result*/) override {
        const Clock::time_point now = Clock::now();
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_arrived) return;
        m_arrived = true;
        m_arrival = now;
        m_changed.notify_all();
    }
    void OnDeviceRemoved() override {}

    void Reset() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_arrived = false;
    }
    Clock::time_point WaitForArrival() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_arrived; });
        return m_arrival;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    Clock::time_point m_arrival;
};

// Where a measured start begins: a restart on an open camera that grabbed before, or a start
// on a camera closed after its last grab and opened again, the Open included in the time.
enum class StartKind { Restart, AfterOpen };

void StartLatency(benchmark::State& state, const char* serial, StartKind kind) {
    setenv("ORV_CAMERA_EMULATION", kDescription, 1);
    OrvSdk::IRuntime* runtime = OrvSdkRuntimeEntry(OrvSdk::kRuntimeInterfaceVersion);
    FirstImageReceiver receiver;
    OrvSdk::IDevice* device = nullptr;
    try {
        runtime->Initialize();
        device = runtime->CreateDevice({{"SerialNumber", serial}});
        device->SetEvents(&receiver);
        device->Open();
        // The application's first start sizes the engine's buffers; the later starts are measured.
        device->StartGrabbing(true, 1, 0, 0);
        receiver.WaitForArrival();
        device->StopGrabbing();
        // On a loaded machine a few starts wait milliseconds for the scheduler to wake a thread,
        // which moves the mean; the median shows what a start costs.
        std::vector<double> latencies;
        latencies.reserve(1 << 16);
        for (auto _ : state) {
            if (kind == StartKind::AfterOpen) device->Close();
            receiver.Reset();
            const FirstImageReceiver::Clock::time_point start = FirstImageReceiver::Clock::now();
            if (kind == StartKind::AfterOpen) device->Open();
            device->StartGrabbing(true, 1, 0, 0);
            const FirstImageReceiver::Clock::time_point arrival = receiver.WaitForArrival();
            const double latency = std::chrono::duration<double>(arrival - start).count();
            state.SetIterationTime(latency);
            if (latencies.size() < latencies.capacity()) latencies.push_back(latency);
            device->StopGrabbing();
        }
        if (!latencies.empty()) {
            const auto middle = latencies.begin() + static_cast<std::ptrdiff_t>(latencies.size() / 2);
            std::nth_element(latencies.begin(), middle, latencies.end());
            state.counters["median_latency_ns"] = *middle * 1e9;
        }
    } catch (const GenICam::GenericException& error) {
        state.SkipWithError(error.what());
    }
    if (device != nullptr) runtime->DestroyDevice(device);
    runtime->Terminate();
}
BENCHMARK_CAPTURE(StartLatency, Mono8_640x480, "41000001", StartKind::Restart)->UseManualTime();
BENCHMARK_CAPTURE(StartLatency, Mono8_1920x1080, "41000002", StartKind::Restart)->UseManualTime();
BENCHMARK_CAPTURE(StartLatency, AfterOpen_Mono8_640x480, "41000001", StartKind::AfterOpen)->UseManualTime();
BENCHMARK_CAPTURE(StartLatency, AfterOpen_Mono8_1920x1080, "41000002", StartKind::AfterOpen)->UseManualTime();

// The bound: copying the frame's bytes once.
void MemcpyFrame(benchmark::State& state, std::uint64_t imageSize) { OrvBench::MemcpyImage(state, imageSize); }
BENCHMARK_CAPTURE(MemcpyFrame, Mono8_640x480, std::uint64_t{640} * 480);
BENCHMARK_CAPTURE(MemcpyFrame, Mono8_1920x1080, std::uint64_t{1920} * 1080);

// The moving diagonal of the emulated cameras' default test image in one pass, each pixel
// written once from its place and the frame number: the fill the fake camera is given.
void FillDiagonal(ArvBuffer* buffer, void* frameCounter, guint32 /*exposure*/, guint32 /*gain*/,
                  ArvPixelFormat /*format*/) {
    // A local copy: the image's bytes could alias the counter, which would keep the loop from
    // being vectorised.
    const std::uint64_t frame = (*static_cast<std::uint64_t*>(frameCounter))++;
    // The buffer is the benchmark's own, lent to Aravis writable; the fake camera has checked
    // that the image fits it before it calls the fill.
    auto* bytes = static_cast<std::uint8_t*>(const_cast<void*>(arv_buffer_get_data(buffer, nullptr)));
    const auto width = static_cast<std::size_t>(arv_buffer_get_image_width(buffer));
    const auto height = static_cast<std::size_t>(arv_buffer_get_image_height(buffer));
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* const row = bytes + y * width;
        auto value = static_cast<std::uint8_t>(y + frame);
        for (std::size_t x = 0; x < width; ++x) row[x] = value++;
    }
}

// Aravis's fake camera in this process (no network): frames filled into a ring of as many
// page-aligned buffers as the grab engine has, in turn.
void AravisFakeCameraFill(benchmark::State& state, std::uint32_t width, std::uint32_t height) {
    ArvFakeCamera* camera = arv_fake_camera_new("BENCH0");
    arv_fake_camera_write_register(camera, ARV_FAKE_CAMERA_REGISTER_WIDTH, width);
    arv_fake_camera_write_register(camera, ARV_FAKE_CAMERA_REGISTER_HEIGHT, height);
    std::uint64_t frame = 0;
    arv_fake_camera_set_fill_pattern(camera, FillDiagonal, &frame);
    const std::size_t size = arv_fake_camera_get_payload(camera);
    std::vector<OrvBench::AlignedBuffer> memory;
    std::vector<ArvBuffer*> ring;
    for (std::size_t index = 0; index < OrvBench::kEngineBufferCount; ++index) {
        memory.push_back(OrvBench::PageAlignedBuffer(size, 0));
        ring.push_back(arv_buffer_new(size, memory.back().get()));
    }
    std::size_t next = 0;
    guint32 packetSize = 0;
    for (auto _ : state) {
        arv_fake_camera_fill_buffer(camera, ring[next], &packetSize);
        next = (next + 1) % ring.size();
        benchmark::ClobberMemory();
    }
    if (size != std::size_t{width} * height || arv_buffer_get_status(ring[0]) != ARV_BUFFER_STATUS_SUCCESS) {
        state.SkipWithError("the fake camera did not fill frames of the size asked for");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    for (ArvBuffer* buffer : ring) g_object_unref(buffer);
    g_object_unref(camera);
}
BENCHMARK_CAPTURE(AravisFakeCameraFill, Mono8_640x480, 640, 480);
BENCHMARK_CAPTURE(AravisFakeCameraFill, Mono8_1920x1080, 1920, 1080);

}  // namespace
