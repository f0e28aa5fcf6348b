// GigE Vision against Aravis's fake camera on 127.0.0.1, side by side with a minimal client
// written directly on Aravis, in the same process and against the same camera: frames per
// second at 640 x 480 and 1920 x 1080 Mono8 at the camera's fastest pace, CPU time of the whole
// process per delivered frame, heap allocations per image (this program's operator new counts
// the C++ ones; GLib's are not seen), and the detection of one camera by address and by a
// broadcast on lo. Targets: the rate at least the direct client's, the CPU time per frame at
// most 1.1 times its, 0 allocations per image, detection by address under 50 ms.
//
// Runs only inside a network namespace that has only lo (scripts/bench.sh starts it through
// tests/gigevision/innetns.sh); elsewhere it refuses, because discovery must never leave the
// machine.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <arv.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <GenICam/GenericException.h>

#include "countingreceiver.h"
#include "gigevisionrun.h"
#include "grabmeasurement.h"
#include "runtimeinterface/runtimeinterface.h"

namespace {

constexpr const char* kSerial = "21990009";
constexpr const char* kCameraAddress = "127.0.0.1";
constexpr double kFastestFrameRate = 1000.0;  // the description's maximum
constexpr int kBufferCount = 10;              // as many as the grab engine has

struct ImageFormat {
    const char* name;
    std::int64_t width;
    std::int64_t height;
};
constexpr ImageFormat kFormats[] = {{"Mono8_640x480", 640, 480}, {"Mono8_1920x1080", 1920, 1080}};

// The fake camera for the whole run; killed by the kernel if this program dies first.
class FakeCamera {
public:
    bool Start(const std::string& program) {
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const std::string description = std::string(ORV_GIGE_FIXTURES) + "/fakecamera.xml";
            execlp(program.c_str(), program.c_str(), "-i", kCameraAddress, "-s", kSerial, "-g", description.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        return m_pid > 0;
    }
    ~FakeCamera() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = 0;
};

OrvSdk::IRuntime& Runtime() { return *OrvSdkRuntimeEntry(OrvSdk::kRuntimeInterfaceVersion); }

void SdkGrab(benchmark::State& state, const ImageFormat& format) {
    OrvSdk::IRuntime& runtime = Runtime();
    OrvBench::CountingReceiver receiver;
    OrvSdk::IDevice* device = nullptr;
    try {
        runtime.Initialize();
        device = runtime.CreateDevice({{"SerialNumber", kSerial}});
        device->SetEvents(&receiver);
        device->Open();
        device->FindNode("OffsetX")->SetInteger(0, true);
        device->FindNode("OffsetY")->SetInteger(0, true);
        device->FindNode("Width")->SetInteger(format.width, true);
        device->FindNode("Height")->SetInteger(format.height, true);
        device->FindNode("AcquisitionFrameRateAbs")->SetFloat(kFastestFrameRate, true);
        device->StartGrabbing(false, 0, 0, 0);
        OrvBench::MeasureGrab(state, receiver.Counter(), static_cast<std::uint64_t>(format.width * format.height));
        device->StopGrabbing();
    } catch (const GenICam::GenericException& error) {
        state.SkipWithError(error.what());
    }
    if (device != nullptr) runtime.DestroyDevice(device);
    runtime.Terminate();
}

// The yardstick: the fewest Aravis calls that grab the same frames (stream with packet resend
// and an automatic socket buffer, the negotiated packet size, as many buffers as the engine).
void DirectAravisGrab(benchmark::State& state, const ImageFormat& format) {
    GError* error = nullptr;
    GInetAddress* address = g_inet_address_new_from_string(kCameraAddress);
    ArvDevice* device = arv_gv_device_new(address, address, &error);
    g_object_unref(address);
    ArvCamera* camera = device != nullptr ? arv_camera_new_with_device(device, &error) : nullptr;
    if (device != nullptr) g_object_unref(device);
    if (camera != nullptr) {
        arv_camera_gv_auto_packet_size(camera, &error);
        arv_camera_set_region(camera, 0, 0, static_cast<gint>(format.width), static_cast<gint>(format.height), &error);
        arv_device_set_float_feature_value(arv_camera_get_device(camera), "AcquisitionFrameRateAbs", kFastestFrameRate,
                                           &error);
    }
    ArvStream* stream =
        camera != nullptr && error == nullptr ? arv_camera_create_stream(camera, nullptr, nullptr, &error) : nullptr;
    if (stream == nullptr || error != nullptr) {
        state.SkipWithError(error != nullptr ? error->message : "the camera cannot be reached");
        if (error != nullptr) g_error_free(error);
        if (stream != nullptr) g_object_unref(stream);
        if (camera != nullptr) g_object_unref(camera);
        return;
    }
    g_object_set(stream, "packet-resend", ARV_GV_STREAM_PACKET_RESEND_ALWAYS, "socket-buffer",
                 ARV_GV_STREAM_SOCKET_BUFFER_AUTO, nullptr);
    const guint payload = arv_camera_get_payload(camera, nullptr);
    for (int index = 0; index < kBufferCount; ++index) arv_stream_push_buffer(stream, arv_buffer_new(payload, nullptr));
    arv_camera_start_acquisition(camera, nullptr);

    OrvBench::ImageCounter counter;
    std::atomic<bool> stop{false};
    std::thread grabber([&] {
        while (!stop.load()) {
            ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream, 100000);
            if (buffer == nullptr) continue;
            size_t size = 0;
            const void* data = arv_buffer_get_data(buffer, &size);
            if (arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS) counter.Count(data, size);
            arv_stream_push_buffer(stream, buffer);
        }
    });
    OrvBench::MeasureGrab(state, counter, static_cast<std::uint64_t>(format.width * format.height));
    stop = true;
    grabber.join();
    arv_camera_stop_acquisition(camera, nullptr);
    g_object_unref(stream);
    g_object_unref(camera);
}

// Detection: one enumeration of the runtime with the scope the setting names.
void Detection(benchmark::State& state, const char* scope) {
    setenv("ORV_GIGE_DISCOVERY", scope, 1);
    OrvSdk::IRuntime& runtime = Runtime();
    try {
        runtime.Initialize();
        for (auto _ : state) {
            const std::vector<OrvSdk::DeviceProperties> devices = runtime.EnumerateDevices();
            if (devices.size() != 1) {
                state.SkipWithError("the fake camera is not found");
                break;
            }
        }
    } catch (const GenICam::GenericException& error) {
        state.SkipWithError(error.what());
    }
    runtime.Terminate();
    setenv("ORV_GIGE_DISCOVERY", kCameraAddress, 1);
}

// Until the camera answers a discovery, at most five seconds.
bool WaitForCamera() {
    OrvSdk::IRuntime& runtime = Runtime();
    runtime.Initialize();
    bool found = false;
    for (int attempt = 0; attempt < 100 && !found; ++attempt) {
        found = !runtime.EnumerateDevices().empty();
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    runtime.Terminate();
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (!OrvBench::StartGigEVisionRun("gige_grab_bench", kCameraAddress)) return 77;
    FakeCamera camera;
    if (!camera.Start("arv-fake-gv-camera-0.8") || !WaitForCamera()) {
        std::fprintf(stderr, "gige_grab_bench: the fake camera (aravis-tools) does not answer on %s\n", kCameraAddress);
        return 77;
    }
    // Each size's two paths one after the other, so that they meet the machine alike.
    for (const ImageFormat& format : kFormats) {
        const std::string size = format.name;
        benchmark::RegisterBenchmark((size + "/GigEVisionSdk").c_str(), SdkGrab, format)->UseRealTime();
        benchmark::RegisterBenchmark((size + "/DirectAravis").c_str(), DirectAravisGrab, format)->UseRealTime();
    }
    benchmark::RegisterBenchmark("Detection/ByAddress", Detection, kCameraAddress)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Detection/BroadcastOnLo", Detection, "lo")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(4);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
