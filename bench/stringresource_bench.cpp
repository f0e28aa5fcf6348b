// String lookups served from the cache: the path of every exception built from a string id.
// Target: at most 100 ns on one thread, and no slower per call on 8 reading threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tools/common/text/stringresource.h"

namespace {

// A settings store of the benchmark's own: the user's settings are never read or written.
const std::filesystem::path& StoreRoot() {
    static const std::filesystem::path root = [] {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("orvane-stringresource-bench-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
        setenv("ORV_REGISTRY_ROOT", folder.c_str(), 1);
        return folder;
    }();
    return root;
}

struct StoreCleanup {
    ~StoreCleanup() {
        std::error_code ignored;
        std::filesystem::remove_all(StoreRoot(), ignored);
    }
} g_storeCleanup;

void ConfigureGerman(const benchmark::State&) {
    const std::filesystem::path key = StoreRoot() / "HKEY_CURRENT_USER" / "SOFTWARE" / "Orvane" / "Locale";
    std::filesystem::create_directories(key);
    std::ofstream(key / ".values") << "\"LCID\"=dword:00000407\n";
}

void LookUpCameraNotFound(benchmark::State& state) {
    for (auto _ : state) {
        std::wstring text = Orvane::Text::LoadStringResource(0x6008, Orvane::Text::LoadStringMode::AllModules);
        benchmark::DoNotOptimize(text);
    }
}

// Runs first, while no language is configured in this process: then every lookup reads the
// setting again before it reaches the cache.
void BM_LoadStringResourceWithoutConfiguredLanguage(benchmark::State& state) {
    StoreRoot();
    LookUpCameraNotFound(state);
}
BENCHMARK(BM_LoadStringResourceWithoutConfiguredLanguage);

// Once "LCID" is found the language is fixed for the process and lookups stay in the cache.
void BM_LoadStringResourceCached(benchmark::State& state) { LookUpCameraNotFound(state); }
BENCHMARK(BM_LoadStringResourceCached)->Setup(ConfigureGerman)->Threads(1)->Threads(8);

}  // namespace
