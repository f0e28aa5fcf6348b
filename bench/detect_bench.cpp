// DetectCamera as an application calls it, among 1 to 4000 emulated GigE devices: each
// iteration detects the camera whose name comes last in the list (the name walk covers every
// device) and destroys it again. With no camera object alive each call initialises the SDK
// (reading the description anew) and terminates it on the way out; with one camera object kept
// alive the SDK stays initialised and a call only enumerates and builds. Each row also counts
// the heap allocations of a call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "allocationcounter.h"
#include "orvpylonwrapper3x/orvpylonwrapper3x.h"

namespace {

std::string DeviceName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "Bench Camera %03d", index);
    return name;
}

// A description of `count` GigE devices in a file of its own, named by ORV_CAMERA_EMULATION
// while the object lives.
class EmulatedDevices {
public:
    // Without serial numbers the runtime gives each device its family's next free one.
    EmulatedDevices(int count, bool withSerialNumbers)
        : m_file(std::filesystem::temp_directory_path() /
                 ("orvane-detect-bench-" + std::to_string(std::random_device()()) + ".json")),
          m_count(count),
          m_withSerialNumbers(withSerialNumbers) {
        Write();
        setenv("ORV_CAMERA_EMULATION", m_file.c_str(), 1);
        unsetenv("ORV_SDK_TRACE");
    }
    ~EmulatedDevices() {
        unsetenv("ORV_CAMERA_EMULATION");
        std::error_code ignored;
        std::filesystem::remove(m_file, ignored);
    }
    EmulatedDevices(const EmulatedDevices&) = delete;
    EmulatedDevices& operator=(const EmulatedDevices&) = delete;

    bool Written() const { return m_written; }

    // The same devices in other bytes (one blank line more or less at the end), so that the
    // next initialisation parses the description anew instead of keeping the last one.
    void Change() {
        m_blankLine = !m_blankLine;
        Write();
    }

private:
    void Write() {
        std::ofstream out(m_file, std::ios::trunc);
        out << "{\"devices\": [\n";
        for (int index = 1; index <= m_count; ++index) {
            out << "  {\"deviceClass\": \"BaslerGigE\", \"userDefinedName\": \"" << DeviceName(index) << '"';
            if (m_withSerialNumbers) out << ", \"serialNumber\": \"" << 42000000 + index << '"';
            out << '}' << (index < m_count ? ",\n" : "\n");
        }
        out << "]}\n" << (m_blankLine ? "\n" : "");
        out.close();
        m_written = static_cast<bool>(out);
    }

    std::filesystem::path m_file;
    int m_count;
    bool m_withSerialNumbers;
    bool m_blankLine = false;
    bool m_written = false;
};

std::string Describe(const Orvane::COrvException& error) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(error.GetCode()));
    return std::string("DetectCamera failed with ") + code;
}

enum class Sdk { InitialisedInEachCall, KeptInitialisedByACamera, InitialisedOnAChangedDescription };

void DetectAndDestroy(benchmark::State& state, Sdk sdk) {
    const int count = static_cast<int>(state.range(0));
    const std::string lastName = DeviceName(count);
    try {
        EmulatedDevices devices(count, sdk != Sdk::InitialisedOnAChangedDescription);
        if (!devices.Written()) {
            state.SkipWithError("the description could not be written");
            return;
        }
        std::unique_ptr<InstantCameraWrapperBase> keeper;
        if (sdk == Sdk::KeptInitialisedByACamera) {
            keeper = DetectCamera(DeviceName(1));
            if (!keeper) {
                state.SkipWithError("no camera detected to keep alive");
                return;
            }
        }
        std::uint64_t allocations = 0;
        for (auto _ : state) {
            if (sdk == Sdk::InitialisedOnAChangedDescription) {
                state.PauseTiming();
                devices.Change();
                state.ResumeTiming();
            }
            const std::uint64_t allocationsBefore = OrvBench::AllocationCount();
            std::unique_ptr<InstantCameraWrapperBase> camera = DetectCamera(lastName);
            if (!camera) {
                state.SkipWithError("no camera detected");
                break;
            }
            camera.reset();
            allocations += OrvBench::AllocationCount() - allocationsBefore;
        }
        state.counters["allocs_per_call"] =
            benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    } catch (const Orvane::COrvException& error) {
        state.SkipWithError(Describe(error).c_str());
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// The device counts the two steady rows are measured at.
void WithDeviceCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("devices")->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);
}

void BM_DetectCamera_SdkInitialisedInEachCall(benchmark::State& state) {
    DetectAndDestroy(state, Sdk::InitialisedInEachCall);
}
BENCHMARK(BM_DetectCamera_SdkInitialisedInEachCall)->Apply(WithDeviceCounts);

void BM_DetectCamera_SdkKeptInitialisedByACamera(benchmark::State& state) {
    DetectAndDestroy(state, Sdk::KeptInitialisedByACamera);
}
BENCHMARK(BM_DetectCamera_SdkKeptInitialisedByACamera)->Apply(WithDeviceCounts);

// The first detection after the description changed: the initialisation parses it and gives
// the devices their serial numbers, which is what grows with the number of devices (it must
// grow linearly).
void BM_DetectCamera_SdkInitialisedOnAChangedDescription(benchmark::State& state) {
    DetectAndDestroy(state, Sdk::InitialisedOnAChangedDescription);
}
BENCHMARK(BM_DetectCamera_SdkInitialisedOnAChangedDescription)
    ->ArgName("devices")
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
