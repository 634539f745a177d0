// Reading, normalising and writing the settings document.
#include "core/settings/settingsdocument.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray sampleDocument(int steps)
{
    Settings s;
    s.steps.clear();
    // Moves cycle through the first seven and the second value runs from 1 to 30: i = 30 gives
    // move 2 with value 1.
    for (int i = 0; i < steps; ++i)
        s.steps.append(Step{Moves::allCases().at(i % 7), 1 + i % 30});
    return SettingsDocument::write(s);
}

void readDocument(benchmark::State &state)
{
    // Built before the loop, so encoding the sample is not timed.
    const QByteArray doc = sampleDocument(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SettingsDocument::read(doc));
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(readDocument)->Arg(4)->Arg(100);

void normaliseAndWrite(benchmark::State &state)
{
    const Settings s = *SettingsDocument::read(sampleDocument(int(state.range(0))));
    for (auto _ : state) {
        // Normalising works in place, so each pass needs a new copy and index; the copy is timed
        // too. Index 3 is the last of 4 steps.
        Settings copy = s;
        qint64 index = 3;
        normalizeSettings(copy, index, Moves::allCases());
        benchmark::DoNotOptimize(SettingsDocument::write(copy));
    }
}
BENCHMARK(normaliseAndWrite)->Arg(4)->Arg(100);

} // namespace

BENCHMARK_MAIN();
