#include "core/Locale.h"
#include "core/NumberFormatter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A slider drag: values that change on every event, between 0 and 1.
double sliderValue(int step)
{
    return (step % 1000) / 999.0;
}

void numberFormatterUnderGermanLocale(benchmark::State& state)
{
    Platform::Locale::setCurrent("de_DE");
    Platform::NumberFormatter::format(0.5, "0.00");
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::NumberFormatter::format(sliderValue(step++), "0.00"));
    }
}
BENCHMARK(numberFormatterUnderGermanLocale);

// The same text through ICU: a pattern with its own negative part is not a plain one.
void icuNumberFormatterUnderGermanLocale(benchmark::State& state)
{
    Platform::Locale::setCurrent("de_DE");
    if (Platform::NumberFormatter::cached("0.00;-0.00", Platform::Locale::current()).isPlain()) {
        state.SkipWithError("the pattern is formatted without ICU");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::NumberFormatter::format(sliderValue(step++), "0.00;-0.00"));
    }
}
BENCHMARK(icuNumberFormatterUnderGermanLocale);

// For scale: the C library, without locale conventions.
void snprintfTwoDecimals(benchmark::State& state)
{
    char buffer[32];
    int step = 0;
    for (auto _ : state) {
        std::snprintf(buffer, sizeof buffer, "%.2f", sliderValue(step++));
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(snprintfTwoDecimals);

} // namespace
