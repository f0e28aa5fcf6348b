// Reading a ".values" file of the settings store: the time per file grows with its values as
// n log n at most (every name is checked against the ones before it).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/posix/settingsformat.h"

namespace {

std::string ValuesFile(std::int64_t count) {
    std::string text;
    for (std::int64_t i = 0; i < count; ++i) text += "\"Value" + std::to_string(i) + "\"=dword:00000001\n";
    return text;
}

void BM_ParseValuesFile(benchmark::State& state) {
    const std::string text = ValuesFile(state.range(0));
    Orvane::Platform::SettingsFormat::StoredValues values;
    for (auto _ : state) {
        const bool parsed = Orvane::Platform::SettingsFormat::ParseValuesFile(text, values);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseValuesFile)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oNLogN);

}  // namespace
