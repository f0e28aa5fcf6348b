// Frames per second that an emulated camera delivers to an image receiver with no pacing, beside
// memcpy of the same bytes per frame, and the heap allocations per image in steady state (the
// global operator new of this program counts them; the target is 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <GenICam/GenericException.h>

#include "grabmeasurement.h"
#include "runtimeinterface/runtimeinterface.h"

namespace {

// The description with one camera per image size, both as fast as the machine allows.
constexpr const char* kDescription = ORV_GRAB_BENCH_DESCRIPTION;

// Feeds each image to the counter.
class CountingReceiver final : public OrvSdk::IDeviceEvents {
public:
    void OnImageGrabbed(const OrvSdk::GrabResultData& result) override {
        m_counter.Count(result.buffer, result.imageSize);
    }
    void OnDeviceRemoved() override {}
    OrvBench::ImageCounter& Counter() { return m_counter; }

private:
    OrvBench::ImageCounter m_counter;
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
    OrvBench::MeasureGrab(state, camera->Receiver().Counter(), imageSize);
}
BENCHMARK_CAPTURE(EmulatedCameraGrab, Mono8_640x480, "41000001", std::uint64_t{640} * 480)->UseRealTime();
BENCHMARK_CAPTURE(EmulatedCameraGrab, Mono8_1920x1080, "41000002", std::uint64_t{1920} * 1080)->UseRealTime();

// The bound: copying the frame's bytes once.
void MemcpyFrame(benchmark::State& state, std::uint64_t imageSize) { OrvBench::MemcpyImage(state, imageSize); }
BENCHMARK_CAPTURE(MemcpyFrame, Mono8_640x480, std::uint64_t{640} * 480);
BENCHMARK_CAPTURE(MemcpyFrame, Mono8_1920x1080, std::uint64_t{1920} * 1080);

}  // namespace
