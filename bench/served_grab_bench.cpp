// The served camera (orvcam-serve) as the peer of GigE Vision receivers, inside a network
// namespace that has only lo: 1920 x 1080 Mono8 paced as a gigabit link and uncapped (with
// 1500-byte packets, and uncapped with 9000-byte ones too), received by our runtime and, side
// by side, by a minimal client written directly on libaravis (aravis_client, a process of its
// own; with Aravis's packet socket where it may have one and without). Each row reports the
// frames/s, the receiver's CPU time per frame and the shares of one core the receiver and the
// served camera spend. Targets: the camera at a gigabit line rate on at most a quarter of a
// core, uncapped at least eight times that rate, our receiver's CPU per frame at most the
// direct client's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <GenICam/GenericException.h>

#include "countingreceiver.h"
#include "gigevisionrun.h"
#include "grabmeasurement.h"
#include "runtimeinterface/runtimeinterface.h"

namespace {

constexpr const char* kSerial = "41000011";
constexpr const char* kCameraAddress = "127.0.0.1";
constexpr std::uint64_t kImageSize = std::uint64_t{1920} * 1080;
// The direct client's run, in seconds: as long as a row of ours at bench.sh's default.
constexpr const char* kClientSeconds = "3";

using Clock = std::chrono::steady_clock;

struct Pace {
    const char* name;
    const char* description;
    const char* link;  // nullptr: uncapped
};
// Packets of 1500 bytes, as on plain Ethernet; uncapped on lo also of 9000 bytes (jumbo frames),
// since there the kernel's cost per packet, which it charges to the sender, sets the rate.
const Pace kPaces[] = {
    {"Link1g", ORV_SERVED_BENCH_DIRECTORY "/served_grab_bench.json", "1g"},
    {"Uncapped", ORV_SERVED_BENCH_DIRECTORY "/served_grab_bench.json", nullptr},
    {"UncappedJumbo", ORV_SERVED_BENCH_DIRECTORY "/served_grab_bench_jumbo.json", nullptr},
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

OrvSdk::IRuntime& Runtime() { return *OrvSdkRuntimeEntry(OrvSdk::kRuntimeInterfaceVersion); }

// orvcam-serve for one benchmark, with or without a link rate; killed by the kernel if this
// program dies first.
class ServedCamera {
public:
    ServedCamera(const char* description, const char* link) {
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Standard output is the benchmark's report.
            const int nowhere = open("/dev/null", O_WRONLY);
            if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
            execl(ORV_SERVE_PROGRAM, ORV_SERVE_PROGRAM, description, "--address", kCameraAddress,
                  link == nullptr ? static_cast<char*>(nullptr) : "--link", link, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~ServedCamera() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    ServedCamera(const ServedCamera&) = delete;
    ServedCamera& operator=(const ServedCamera&) = delete;

    // Until it answers a discovery, at most five seconds.
    bool WaitUntilAnswering() const {
        OrvSdk::IRuntime& runtime = Runtime();
        runtime.Initialize();
        bool found = false;
        for (int attempt = 0; attempt < 100 && !found && m_pid > 0; ++attempt) {
            found = !runtime.EnumerateDevices().empty();
            if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        runtime.Terminate();
        return found;
    }
    // Its user and system time so far, from /proc/<pid>/stat (fields 14 and 15, after the name).
    double CpuSeconds() const {
        std::ifstream file("/proc/" + std::to_string(m_pid) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int index = 3; index < 14; ++index) fields >> field;
        unsigned long long user = 0;
        unsigned long long system = 0;
        fields >> user >> system;
        return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    pid_t m_pid = 0;
};

void ReportShares(benchmark::State& state, double receiverCpu, double cameraCpu, double wall) {
    state.counters["receiver_core_share"] = receiverCpu / wall;
    state.counters["camera_core_share"] = cameraCpu / wall;
}

// Our runtime, as the SDK's camera classes drive it.
void SdkGrab(benchmark::State& state, const Pace& pace) {
    const ServedCamera camera(pace.description, pace.link);
    if (!camera.WaitUntilAnswering()) {
        state.SkipWithError("orvcam-serve does not answer");
        return;
    }
    OrvSdk::IRuntime& runtime = Runtime();
    OrvBench::CountingReceiver receiver;
    OrvSdk::IDevice* device = nullptr;
    try {
        runtime.Initialize();
        device = runtime.CreateDevice({{"SerialNumber", kSerial}});
        device->SetEvents(&receiver);
        device->Open();
        device->StartGrabbing(false, 0, 0, 0);
        const Clock::time_point start = Clock::now();
        const std::uint64_t ownBefore = OrvBench::ProcessCpuNanoseconds();
        const double cameraBefore = camera.CpuSeconds();
        OrvBench::MeasureGrab(state, receiver.Counter(), kImageSize);
        ReportShares(state, static_cast<double>(OrvBench::ProcessCpuNanoseconds() - ownBefore) * 1e-9,
                     camera.CpuSeconds() - cameraBefore, Seconds(Clock::now() - start));
        device->StopGrabbing();
    } catch (const GenICam::GenericException& error) {
        state.SkipWithError(error.what());
    }
    if (device != nullptr) runtime.DestroyDevice(device);
    runtime.Terminate();
}

// The direct client, its figures from its own output.
void AravisClientGrab(benchmark::State& state, const Pace& pace, bool packetSocket) {
    const ServedCamera camera(pace.description, pace.link);
    if (!camera.WaitUntilAnswering()) {
        state.SkipWithError("orvcam-serve does not answer");
        return;
    }
    for (auto _ : state) {
        const double cameraBefore = camera.CpuSeconds();
        const std::string command = std::string(ORV_ARAVIS_CLIENT_PROGRAM) + " " + kCameraAddress + " " +
                                    kClientSeconds + (packetSocket ? "" : " no-packet-socket");
        FILE* output = popen(command.c_str(), "r");
        unsigned long long frames = 0;
        double wall = 0;
        double cpu = 0;
        const bool read =
            output != nullptr && std::fscanf(output, "frames %llu seconds %lf cpu %lf", &frames, &wall, &cpu) == 3;
        if (output != nullptr) pclose(output);
        if (!read || frames == 0) {
            state.SkipWithError("aravis_client grabbed nothing");
            return;
        }
        state.SetIterationTime(wall);
        state.SetItemsProcessed(static_cast<std::int64_t>(frames));
        state.counters["process_cpu_ns_per_image"] = cpu * 1e9 / static_cast<double>(frames);
        ReportShares(state, cpu, camera.CpuSeconds() - cameraBefore, wall);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!OrvBench::StartGigEVisionRun("served_grab_bench", kCameraAddress)) return 77;
    for (const Pace& pace : kPaces) {
        const std::string prefix = std::string(pace.name) + "/Mono8_1920x1080/";
        benchmark::RegisterBenchmark((prefix + "GigEVisionSdk").c_str(), SdkGrab, pace)->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "AravisClient").c_str(), AravisClientGrab, pace, true)->UseManualTime();
        benchmark::RegisterBenchmark((prefix + "AravisClientNoPacketSocket").c_str(), AravisClientGrab, pace, false)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
