// What playback and stepping ask of the model for the band of PlaybackBand.h:
//   BM_PositionsAtCount   every performer's position at one count of any set, as the
//                         list gives them all at once
//   BM_PositionsAtCountEach  the same asked of each performer (no table)
//   BM_StepToAnyCount     the set list jumps to a count: every performer's count
//                         events in force there, outside playback (the list's step
//                         alone; the set list's next count stays where it was)
//   BM_SetListStepToAnyCount  the whole step as the program makes it when the user
//                         picks a count: the set list's current and next count, the
//                         count events at both, every position and the readouts
//   BM_PlaybackPositions  one playback frame's placing of every performer
// Each first runs over every set once, so that what is kept between steps is in place.
#include "documents/ModelServices.h"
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

// The sets and counts the benches visit, in a stride that jumps between sets.
int SetAt(int tick) { return 1 + (tick * 7) % (kSets - 1); }
int CountAt(int tick) { return (tick * 5) % kCounts; }
constexpr int kWarmTicks = (kSets - 1) * kCounts;

void BM_PositionsAtCount(benchmark::State& state) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    const std::size_t size = PerformerListSingleton::GetPerformerList().size();
    for (int tick = 0; tick < kWarmTicks; ++tick) {
        list->GetPositionsAtCount(SetAt(tick), CountAt(tick));
    }
    int tick = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = gAllocations;
        const VECTOR3* points = list->GetPositionsAtCount(SetAt(tick), CountAt(tick));
        float sum = 0.0f;
        for (std::size_t i = 0; i < size; ++i) {
            sum += points[i][0];
        }
        benchmark::DoNotOptimize(sum);
        allocations += gAllocations - before;
        ++tick;
    }
    state.counters["allocs/iter"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_PositionsAtCount)->Unit(benchmark::kMicrosecond);

void BM_PositionsAtCountEach(benchmark::State& state) {
    std::vector<std::shared_ptr<Performer>>& performers = PerformerListSingleton::GetPerformerList();
    int tick = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const int set = SetAt(tick);
        const int count = CountAt(tick);
        const long long before = gAllocations;
        for (const auto& performer : performers) {
            benchmark::DoNotOptimize(performer->ComputePositionAt(set, count));
        }
        allocations += gAllocations - before;
        ++tick;
    }
    state.counters["allocs/iter"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_PositionsAtCountEach)->Unit(benchmark::kMicrosecond);

void BM_StepToAnyCount(benchmark::State& state) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (int tick = 0; tick < kWarmTicks; ++tick) {
        list->SetCurrentSetAndCountForAll(SetAt(tick), 1 + (tick * 5) % (kCounts - 1));
    }
    int tick = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = gAllocations;
        list->SetCurrentSetAndCountForAll(SetAt(tick), 1 + (tick * 5) % (kCounts - 1));
        allocations += gAllocations - before;
        ++tick;
    }
    state.counters["allocs/iter"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_StepToAnyCount)->Unit(benchmark::kMicrosecond);

void BM_SetListStepToAnyCount(benchmark::State& state) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    for (int tick = 0; tick < kWarmTicks; ++tick) {
        sets->SetCurrentSetAndCount(SetAt(tick), CountAt(tick));
    }
    int tick = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = gAllocations;
        sets->SetCurrentSetAndCount(SetAt(tick), CountAt(tick));
        allocations += gAllocations - before;
        ++tick;
    }
    state.counters["allocs/iter"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_SetListStepToAnyCount)->Unit(benchmark::kMicrosecond);

void BM_PlaybackPositions(benchmark::State& state) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (int set = 1; set < kSets; ++set) {
        list->PlaceAllAtPercent(set, 0.5);
    }
    double percent = 0.0;
    int set = 1;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = gAllocations;
        list->PlaceAllAtPercent(set, percent);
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
    cdz::InstallModelServices();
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
