// What playback and stepping ask of the model for the band of PlaybackBand.h:
//   BM_PositionsAtCount   every performer's position at one count
//   BM_StepToAnyCount     the set list jumps to a count: every performer's count
//                         events in force there, outside playback
//   BM_PlaybackPositions  one playback frame's placing of every performer
#include "CountedAllocations.h"
#include "PlaybackBand.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {
using namespace cdz::bench;

void BM_PositionsAtCount(benchmark::State& state) {
    std::vector<std::shared_ptr<Performer>>& performers = PerformerListSingleton::GetPerformerList();
    int tick = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const int set = 1 + (tick * 7) % (kSets - 1);
        const int count = (tick * 5) % kCounts;
        const long long before = gAllocations;
        for (const auto& performer : performers) {
            benchmark::DoNotOptimize(performer->ComputePositionAt(set, count));
        }
        allocations += gAllocations - before;
        ++tick;
    }
    state.counters["allocs/iter"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_PositionsAtCount)->Unit(benchmark::kMicrosecond);

void BM_StepToAnyCount(benchmark::State& state) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    int tick = 0;
    for (auto _ : state) {
        const int set = 1 + (tick * 7) % (kSets - 1);
        const int count = 1 + (tick * 5) % (kCounts - 1);
        list->SetCurrentSetAndCountForAll(set, count);
        ++tick;
    }
}
BENCHMARK(BM_StepToAnyCount)->Unit(benchmark::kMicrosecond);

void BM_PlaybackPositions(benchmark::State& state) {
    std::vector<std::shared_ptr<Performer>>& performers = PerformerListSingleton::GetPerformerList();
    double percent = 0.0;
    int set = 1;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = gAllocations;
        for (const auto& performer : performers) {
            performer->SetPositionAtPercent(set, percent);
        }
        allocations += gAllocations - before;
        percent += 0.01;
        if (percent > 1.0) {
            percent = 0.0;
            set = set % (kSets - 1) + 1;
        }
    }
    state.counters["allocs/iter"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_PlaybackPositions)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    wxInitializer initializer;
    wxLog::EnableLogging(false);
    BuildBand();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
    return 0;
}
