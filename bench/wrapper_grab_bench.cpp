// Images per second that reach the application's callback through the camera object's event
// bridge, beside an SDK image handler registered directly on the same emulated camera and
// memcpy of the same bytes per image (the physical bound), at 640 x 480 and 1920 x 1080 Mono8
// on unpaced cameras. Targets: the callback at least 98 % of the direct rate, the camera at
// least half the memcpy rate, 0 heap allocations per image in steady state (this program's
// global operator new counts them).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <pylon/PylonIncludes.h>

#include "com/orvpylonwrapperbase/instantcameragige.h"
#include "com/orvpylonwrapperbase/pylonlib.h"
#include "grabmeasurement.h"

namespace {

using Orvane::Cameras::InstantCameraGigE;
using Orvane::SdkRuntime::PylonLib;

// One camera of the bench description per image size.
struct ImageFormat {
    const char* name;
    const char* serial;
    std::uint64_t imageSize;
};
constexpr ImageFormat kFormats[] = {
    {"Mono8_640x480", "41000001", std::uint64_t{640} * 480},
    {"Mono8_1920x1080", "41000002", std::uint64_t{1920} * 1080},
};

class DirectHandler final : public Pylon::CImageEventHandler {
public:
    explicit DirectHandler(OrvBench::ImageCounter& counter) : m_counter(counter) {}
    void OnImageGrabbed(Pylon::CInstantCamera& /*camera*/, const Pylon::CGrabResultPtr& grabResult) override {
        m_counter.Count(grabResult->GetBuffer(), grabResult->GetImageSize());
    }

private:
    OrvBench::ImageCounter& m_counter;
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

// The reference: an SDK image handler registered on the SDK camera itself.
void SdkHandlerGrab(benchmark::State& state, const ImageFormat& format) {
    try {
        const auto runtime = AcquireRuntime();
        OrvBench::ImageCounter counter;
        DirectHandler handler(counter);
        const std::unique_ptr<Pylon::CBaslerGigEInstantCamera> camera(NewSdkCamera(format));
        camera->RegisterImageEventHandler(&handler, Pylon::RegistrationMode_Append, Pylon::Cleanup_None);
        camera->Open();
        camera->StartGrabbing();
        OrvBench::MeasureGrab(state, counter, format.imageSize);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// The same images through the camera object: the bridge, the grab-result object and the
// application's callback.
void EventBridgeGrab(benchmark::State& state, const ImageFormat& format) {
    try {
        const auto runtime = AcquireRuntime();
        OrvBench::ImageCounter counter;
        const auto camera = std::make_unique<InstantCameraGigE>(NewSdkCamera(format));
        camera->SetImageGrabbedCallback(
            [&counter](GrabResultWrapper& result) { counter.Count(result.GetBuffer(), result.GetImageSize()); });
        camera->Open();
        camera->StartGrabbing();
        OrvBench::MeasureGrab(state, counter, format.imageSize);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    } catch (const Orvane::COrvException&) {
        state.SkipWithError("the camera object failed");
    }
}

void MemcpyImage(benchmark::State& state, const ImageFormat& format) { OrvBench::MemcpyImage(state, format.imageSize); }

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
