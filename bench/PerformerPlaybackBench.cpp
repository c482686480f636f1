// Playback of a drill: 500 performers over 40 sets of 16 counts, half of the
// moves curved, placed at the time of each frame (33 ms apart) as playback does,
// and everyone's position at a count as stepping asks the list for it.
#include "documents/ModelServices.h"
#include "motion/Bezier.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "foundation/PerformerModels.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
// Two benchmarks time the performer list against one shared synthetic drill, which main builds
// once before either runs. The first advances a simulated clock, turns it into a set and a
// fraction, has the list place all performers and reads one position back. The second walks set by
// set and count by count and asks for the positions directly. Both report throughput in
// performers, so their rates can be compared.
constexpr int kPerformerPlaybackSets = 40;
constexpr int kPerformerPlaybackCounts = 16;
constexpr int kPerformerPlaybackPerformers = 500;
constexpr double kPerformerPlaybackMsPerCount = 60000.0 / 160.0;

// Depends on its arguments alone, so repeated calls give identical points and curve ends meet the
// stored positions. Performers fill rows of 25: performer 27 has column 2 and row 1, so in set 2
// its y is -5 + 0.5 + 0.6 = -3.9.
VECTOR3 PerformerPlaybackSpot(int performer, int set) {
    const float column = static_cast<float>(performer % 25);
    const float row = static_cast<float>(performer / 25);
    return VECTOR3(-12.0f + column + 0.5f * std::sin(set * 0.7f + performer), -5.0f + row * 0.5f + 0.3f * (set % 3),
                   0.0f);
}

void PerformerPlaybackBuildDrill() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    for (int set = 1; set <= kPerformerPlaybackSets; ++set) {
        sets->AddNewSet(kPerformerPlaybackCounts, -1, false, true);
    }
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (int i = 0; i < kPerformerPlaybackPerformers; ++i) {
        const VECTOR3 first = PerformerPlaybackSpot(i, 1);
        std::shared_ptr<Performer> performer =
            list->AddNewPerformer(first[0], first[1], PerformerModels::kMaleModelName);
        for (int set = 2; set <= kPerformerPlaybackSets; ++set) {
            performer->SetFieldPosition(PerformerPlaybackSpot(i, set), set, 0);
        }
        // Odd sets 1 to 39 get a curve, which is 20 of the 39 moves; stopping below the last set
        // keeps set + 1 valid.
        for (int set = 1; set < kPerformerPlaybackSets; set += 2) {
            const VECTOR3 a = PerformerPlaybackSpot(i, set);
            const VECTOR3 b = PerformerPlaybackSpot(i, set + 1);
            const VECTOR3 middle = (a + b) * 0.5f + VECTOR3(0.0f, 1.5f, 0.0f);
            auto curve = std::make_shared<Bezier>(3, std::vector<VECTOR3>{a, middle, b});
            curve->SetAllSegmentTypes(3);
            performer->SetPathForSubset(set, curve, 0);
        }
    }
}

// The set and the fraction of it at a time of the show, as the playback clock gives it.
void PerformerPlaybackAt(double ms, int& set, double& percent) {
    const double setMs = kPerformerPlaybackCounts * kPerformerPlaybackMsPerCount;
    const double total = setMs * (kPerformerPlaybackSets - 1);
    // The last set starts no move, so the show wraps after 39 sets of 6000 ms, at 234000 ms.
    const double t = std::fmod(ms, total);
    set = 1 + static_cast<int>(t / setMs);
    // At 15000 ms the set is 3 and the fraction (15000 - 12000) / 6000 = 0.5.
    percent = (t - (set - 1) * setMs) / setMs;
}

void BM_PerformerPlaybackFrame(benchmark::State& state) {
    std::vector<std::shared_ptr<Performer>>& performers = PerformerListSingleton::GetPerformerList();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    double ms = 0.0;
    for (auto _ : state) {
        int set = 1;
        double percent = 0.0;
        PerformerPlaybackAt(ms, set, percent);
        list->PlaceAllAtPercent(set, percent);
        // Using the result keeps the compiler from dropping the read; front() needs a non-empty
        // list.
        benchmark::DoNotOptimize(performers.front()->GetPosition());
        ms += 33.0;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(performers.size()));
}
BENCHMARK(BM_PerformerPlaybackFrame)->Unit(benchmark::kMicrosecond);

void BM_PerformerPositionAtCount(benchmark::State& state) {
    std::vector<std::shared_ptr<Performer>>& performers = PerformerListSingleton::GetPerformerList();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    int tick = 0;
    for (auto _ : state) {
        // Unlike the frame benchmark this reaches the last set: tick 639 is set 40, count 15, and
        // tick 640 returns to set 1, count 0.
        const int set = 1 + (tick / kPerformerPlaybackCounts) % kPerformerPlaybackSets;
        const int count = tick % kPerformerPlaybackCounts;
        benchmark::DoNotOptimize(list->GetPositionsAtCount(set, count));
        ++tick;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(performers.size()));
}
BENCHMARK(BM_PerformerPositionAtCount)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    cdz::InstallModelServices();
    wxInitializer initializer;
    wxLog::EnableLogging(false);
    // Must come before the run, since the benchmarks only read the lists and add no performers.
    PerformerPlaybackBuildDrill();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Torn down only after the run, while the wxWidgets initializer is still in scope.
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
    return 0;
}
