// Cost of building and completing module exceptions on the library's hot error paths.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "benchsettingsstore.h"
#include "orvpylonwrapper3x/orvexception.h"
#include "orvpylonwrapper3xstringids.h"
#include "tools/common/diagnostics/orvlocation.h"

namespace {

// With a stored language the string lookups are served from the cache.
void ConfigureEnglish(const benchmark::State&) { OrvBench::StoreLanguage(0x0409); }

void BuildFromCachedStringId(benchmark::State& state) {
    // Built once ahead of the timed loop, so that the first lookup of this text, which has to fill
    // the cache, stays out of the measured iterations.
    const Orvane::COrvException warmUp(Orvane::StringId{Orvane::kMsgCameraNotFound});
    for (auto _ : state) {
        Orvane::COrvException exception(Orvane::StringId{Orvane::kMsgCameraNotFound});
        exception.SetSource(ORV_LOCATION("DetectCameraEx"));
        // Keeps the compiler from dropping the otherwise unused object; its destruction at the end
        // of the body is timed too.
        benchmark::DoNotOptimize(exception);
    }
}
// Setup runs before the function is entered, so the language is already stored when warmUp does
// its lookup.
BENCHMARK(BuildFromCachedStringId)->Setup(ConfigureEnglish);

void BuildVersionErrorWithArguments(benchmark::State& state) {
    const Orvane::COrvException warmUp(Orvane::StringId{Orvane::kMsgDriverVersionMismatch});
    for (auto _ : state) {
        Orvane::COrvException exception(Orvane::StringId{Orvane::kMsgDriverVersionMismatch});
        exception.SetSource(ORV_LOCATION("PylonLib::PylonLib"));
        // Only the first two places get real values; the third to ninth receive their own
        // placeholder, so place 3 gets the text "%3".
        exception.SetArguments(L"3.2.2.3032", L"3.2.1.0", L"%3", L"%4", L"%5", L"%6", L"%7", L"%8", L"%9");
        benchmark::DoNotOptimize(exception);
    }
}
BENCHMARK(BuildVersionErrorWithArguments)->Setup(ConfigureEnglish);

// Times the whole round trip: wrapping a standard exception, setting its source, throwing,
// unwinding and catching by reference.
void ThrowAndCatchSdkError(benchmark::State& state) {
    for (auto _ : state) {
        try {
            Orvane::COrvException exception{std::runtime_error("Feature not present (reference not valid)")};
            exception.SetSource(ORV_LOCATION("InstantCameraGigE::Open"));
            exception.Throw();
        } catch (const Orvane::COrvException& caught) {
            benchmark::DoNotOptimize(caught.GetCode());
        }
    }
}
BENCHMARK(ThrowAndCatchSdkError);

}  // namespace
