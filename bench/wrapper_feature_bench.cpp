// A feature read through the integer parameter object, as applications make it, beside the
// same read on the SDK camera's feature member, on an emulated GigE camera of the built-in
// set. The parameter object should cost at most a tenth more.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <pylon/PylonIncludes.h>

#include "com/orvpylonwrapperbase/valuewrapperimplementations.h"

namespace {

// The SDK initialised on the built-in emulated cameras, with the runtime that this build made
// found first, and an SDK camera on the GigE device.
class EmulatedGigECamera {
public:
    EmulatedGigECamera() {
        const char* path = std::getenv("PATH");
        setenv("PATH", (std::string(ORV_BENCH_SDK_RUNTIME_DIR) + (path ? std::string(":") + path : "")).c_str(), 1);
        setenv("ORV_CAMERA_EMULATION", "default", 1);
        unsetenv("ORV_SDK_TRACE");
        Pylon::PylonInitialize();
        Pylon::CDeviceInfo filter;
        filter.SetDeviceClass(Pylon::CBaslerGigEInstantCamera::kDeviceClass);
        Pylon::IPylonDevice* device = Pylon::CTlFactory::GetInstance().CreateFirstDevice(filter);
        m_camera = std::make_unique<Pylon::CBaslerGigEInstantCamera>(device);
    }
    ~EmulatedGigECamera() {
        m_camera.reset();
        Pylon::PylonTerminate();
    }
    EmulatedGigECamera(const EmulatedGigECamera&) = delete;
    EmulatedGigECamera& operator=(const EmulatedGigECamera&) = delete;

    Pylon::CBaslerGigEInstantCamera& Camera() { return *m_camera; }

private:
    std::unique_ptr<Pylon::CBaslerGigEInstantCamera> m_camera;
};

void BM_WidthReadOnTheSdkMember(benchmark::State& state) {
    EmulatedGigECamera emulated;
    Pylon::CBaslerGigEInstantCamera& camera = emulated.Camera();
    for (auto _ : state) benchmark::DoNotOptimize(camera.Width());
}
BENCHMARK(BM_WidthReadOnTheSdkMember);

void BM_WidthReadThroughIntegerWrapper(benchmark::State& state) {
    EmulatedGigECamera emulated;
    Orvane::Parameters::IntegerWrapperImplementation width(&emulated.Camera().Width);
    IntegerWrapper& wrapper = width;
    for (auto _ : state) benchmark::DoNotOptimize(wrapper.GetValue());
}
BENCHMARK(BM_WidthReadThroughIntegerWrapper);

}  // namespace
