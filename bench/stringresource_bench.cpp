// String lookups served from the cache: the path of every exception built from a string id.
// Target: at most 100 ns on one thread, and no slower per call on 8 reading threads.
#include <benchmark/benchmark.h>

#include <string>

#include "benchsettingsstore.h"
#include "orvpylonwrapper3xstringids.h"
#include "tools/common/text/stringresource.h"

namespace {

void ConfigureGerman(const benchmark::State&) { OrvBench::StoreLanguage(0x0407); }

void LookUpCameraNotFound(benchmark::State& state) {
    for (auto _ : state) {
        std::wstring text =
            Orvane::Text::LoadStringResource(Orvane::kMsgCameraNotFound, Orvane::Text::LoadStringMode::AllModules);
        benchmark::DoNotOptimize(text);
    }
}

// Runs first, while no language is configured in this process: then every lookup reads the
// setting again before it reaches the cache.
void BM_LoadStringResourceWithoutConfiguredLanguage(benchmark::State& state) {
    OrvBench::StoreRoot();
    LookUpCameraNotFound(state);
}
BENCHMARK(BM_LoadStringResourceWithoutConfiguredLanguage);

// Once "LCID" is found the language is fixed for the process and lookups stay in the cache.
void BM_LoadStringResourceCached(benchmark::State& state) { LookUpCameraNotFound(state); }
BENCHMARK(BM_LoadStringResourceCached)->Setup(ConfigureGerman)->Threads(1)->Threads(8);

}  // namespace
