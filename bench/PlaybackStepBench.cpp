// Playback steps of the band of PlaybackBand.h on the real canvas of a main panel at
// 1280x800: the performers move to the clock (positions and the count events in force
// when a count passes) and the frame is drawn; the steps where the band changes uniform
// alone, as markers and as bodies; and the model's part of both. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_PlaybackStepBench
// with LIBGL_ALWAYS_SOFTWARE=1 (llvmpipe).
#include "foundation/Clock.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "models/CallyModel.h"
#include "foundation/Utf8Locale.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/ModelSetInstance.h"
#include "view/GLPainter.h"
#include "view/GL_Window.h"
#include "MainPanelFrame.h"
#include "WindowBench.h"
#include "CountedAllocations.h"
#include "PlaybackBand.h"
#include "UniformsWorn.h"
#include "timeline/PanelTimeline.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

namespace {
using cdz::bench::gAllocations;

// A clock that moves one 60 Hz frame each time the bench asks.
class FrameClock : public Clock {
public:
    long long Now() const override { return _now; }
    void Advance(long long ms) { _now += ms; }

private:
    long long _now = 1'000'000;
};

struct PlaybackStepField {
    cdz::test::MainPanelFrame window{wxSize(1280, 800)};
    PanelTimeline timeline;
    FrameClock clock;
    long long frame = 0;

    PlaybackStepField() {
        Clock::Install(&clock);
        window.panel->SetTimeline(&timeline);
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        sets->Clear();
        sets->SetTimeline(&timeline);
        PerformerListSingleton::GetInstance()->SetTimeline(&timeline);
        cdz::bench::BuildBand();
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetPerformerStyle(cdz::kPerformerStyleMarker);
        sets->SetCurrentSetAndCount(1, 0);
        // The whole show, as Play All plays it.
        timeline.GetPlaybackRangeTop().end.position = SetCountPosition(sets->GetNumberOfSets(), 0, 0);
        timeline.LockPlaybackRange(1, true);
        timeline.SetLoopPlayback(true);
    }
};

PlaybackStepField* gField = nullptr;

// How many performers have a body of their own (loaded models and a uniform to wear), as in
// every home a start has filled: without one the model's step measures no body at all.
int PerformersWithBodies() {
    ModelControl* control = ModelControl::Instance();
    int bodies = 0;
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        control->SetCurrentModel(performer->GetModelName(), performer->GetModelIndex());
        const ModelSetInstance* instance = control->GetCurrentInstance();
        bodies += instance != nullptr && instance->HasModels() ? 1 : 0;
    }
    return bodies;
}

// How many bodies the band's uniform change dresses: the band stepped (outside playback) to
// just after the change of set 2, counted, and put back at the first count. None means the
// step measures no change at all.
int WearingChangedUniform() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->SetCurrentSetAndCount(2, 13);
    const int wearing = cdz::bench::CountWearing(PerformerListSingleton::GetPerformerList(), cdz::bench::kChangedUniform);
    sets->SetCurrentSetAndCount(1, 0);
    return wearing;
}

// The uniform id the first performer's body wears: a step that changes it is one where the
// band changes uniform.
int FirstBodyUniform() {
    const Performer& first = *PerformerListSingleton::GetPerformerList().front();
    const ModelGroup* group = ModelControl::Instance()->GetModelGroup(first.GetModelName());
    const ModelSetInstance* instance = group != nullptr ? group->GetInstance(first.GetModelIndex()) : nullptr;
    return instance != nullptr ? instance->_uniformId : -1;
}

// The band with the number of performers asked, built anew when it has another.
void UseBand(int size) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    if (int(PerformerListSingleton::GetPerformerList().size()) == size) {
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    performers->Clear();
    sets->Clear();
    cdz::bench::BuildBand(size);
    sets->SetCurrentSetAndCount(1, 0);
    gField->timeline.GetPlaybackRangeTop().end.position = SetCountPosition(sets->GetNumberOfSets(), 0, 0);
    gField->timeline.LockPlaybackRange(1, true);
}

// The performers drawn in the style asked for the length of a bench, then as markers again.
class PerformerStyle {
public:
    explicit PerformerStyle(int style) { Display().SetPerformerStyle(style); }
    ~PerformerStyle() { Display().SetPerformerStyle(cdz::kPerformerStyleMarker); }
    PerformerStyle(const PerformerStyle&) = delete;
    PerformerStyle& operator=(const PerformerStyle&) = delete;

private:
    static DisplaySettings& Display() { return GlobalSettings::Instance()->GetCurrentDisplaySettings(); }
};

// What one step of playback made and took.
struct Step {
    long long allocations = 0;
    double seconds = 0.0;
    bool countPassed = false;
};

// One step of 16.7 ms (60 frames a second; counts pass about every 22nd step): the
// performers moved to the clock (positions and the count events in force when a count
// passes) and, when drawn, the frame.
Step PlayStep(bool draw) {
    gField->clock.Advance(gField->frame % 3 == 0 ? 16 : 17);
    ++gField->frame;
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    const auto started = std::chrono::steady_clock::now();
    const long long before = gAllocations;
    performers->update(Clock::Get().Now(), false);
    if (draw) {
        gField->window.canvas->display();
        glFinish();
    }
    Step step;
    step.allocations = gAllocations - before;
    step.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    step.countPassed = performers->HasCountAdvanced();
    return step;
}

// The figures of the steps of one kind: those that pass no count ("plain"), those that pass
// one where the band keeps its uniform ("count") and those where it changes ("change").
struct StepFigures {
    long long steps = 0;
    long long allocations = 0;
    double seconds = 0.0;
    double slowest = 0.0;

    void Add(const Step& step) {
        ++steps;
        allocations += step.allocations;
        seconds += step.seconds;
        slowest = std::max(slowest, step.seconds);
    }
    double AllocationsPerStep() const { return steps ? double(allocations) / double(steps) : 0.0; }
    double MillisecondsPerStep() const { return steps ? 1000.0 * seconds / double(steps) : 0.0; }
};

// Steps of playback on the canvas, timed whichever kind they are; their allocations by kind.
// The steps where the band changes uniform are a bench of their own (PlaybackChangeStep).
void PlaybackStep(benchmark::State& state, int size) {
    UseBand(size);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    performers->StartPlayback();
    // A second of playback first: the first steps fill what the model and the drawing keep.
    for (int i = 0; i < 60; ++i) {
        PlayStep(true);
    }
    StepFigures plain, counted;
    for (auto _ : state) {
        const Step step = PlayStep(true);
        (step.countPassed ? counted : plain).Add(step);
    }
    performers->StopPlayback();
    state.counters["bodies"] = PerformersWithBodies();
    state.counters["allocs/plain step"] = plain.AllocationsPerStep();
    state.counters["allocs/count step"] = counted.AllocationsPerStep();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_PlaybackStep358Performers(benchmark::State& state) { PlaybackStep(state, cdz::bench::kPerformers); }
BENCHMARK(BM_PlaybackStep358Performers)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PlaybackStep2000Performers(benchmark::State& state) { PlaybackStep(state, 2000); }
BENCHMARK(BM_PlaybackStep2000Performers)->Unit(benchmark::kMillisecond)->UseRealTime();

// Plays on to the step where the band next changes uniform (from count 11 to 12 of a set)
// and returns that step, or nothing when the whole show passes without one. The walk there
// goes by the model alone; with draw, the two counts before the change are drawn, as in
// playback. The steps of the count before the change are added to the figures of their kind.
std::optional<Step> PlayToChange(bool draw, StepFigures& plain, StepFigures& counted) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const int worn = FirstBodyUniform();
    for (int i = 0; i < cdz::bench::kSets * cdz::bench::kCounts * 30; ++i) {
        const int count = sets->GetCurrentCount();
        const Step step = PlayStep(draw && count >= cdz::bench::kChangeCount - 2 && count < cdz::bench::kChangeCount);
        if (FirstBodyUniform() != worn) {
            return step;
        }
        // The count before the change, from the step that passes into it.
        if (count == cdz::bench::kChangeCount - 1 || (count == cdz::bench::kChangeCount - 2 && step.countPassed)) {
            (step.countPassed ? counted : plain).Add(step);
        }
    }
    return std::nullopt;
}

// Each iteration is one step where the band changes uniform (its time the bench's time),
// with the steps before it beside it: what the change costs is the difference. With draw the
// frame is drawn in the performer style given.
void PlaybackChangeStep(benchmark::State& state, int size, bool draw, int style) {
    UseBand(size);
    const PerformerStyle drawn(style);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    performers->StartPlayback();
    StepFigures plain, counted, changed;
    // The first change into each uniform makes what later changes reuse.
    bool changes = PlayToChange(draw, plain, counted) && PlayToChange(draw, plain, counted);
    plain = counted = {};
    CallyModel::Counts() = {};
    for (auto _ : state) {
        const std::optional<Step> step = changes ? PlayToChange(draw, plain, counted) : std::nullopt;
        changes = step.has_value();
        changed.Add(step.value_or(Step{}));
        state.SetIterationTime(step.value_or(Step{}).seconds);
    }
    performers->StopPlayback();
    if (!changes) {
        state.SkipWithError("the band changes no uniform in playback");
        return;
    }
    const long halves = CallyModel::Counts().halves;
    const int bodies = PerformersWithBodies();
    if (bodies == 0) {
        state.SkipWithError("no performer has a body: the program's models or uniforms were not found");
        return;
    }
    if (style == cdz::kPerformerStyleFull && halves == 0) {
        state.SkipWithError("no body was drawn");
        return;
    }
    const int wearing = WearingChangedUniform();
    if (wearing == 0) {
        state.SkipWithError("the band's uniform change dresses no body: its uniform was not found");
        return;
    }
    state.counters["bodies"] = bodies;
    state.counters["changed uniform worn"] = wearing;
    state.counters["change steps"] = double(changed.steps);
    state.counters["allocs/change step"] = changed.AllocationsPerStep();
    state.counters["allocs/plain step"] = plain.AllocationsPerStep();
    state.counters["allocs/count step"] = counted.AllocationsPerStep();
    state.counters["max ms/change step"] = 1000.0 * changed.slowest;
    state.counters["ms/plain step"] = plain.MillisecondsPerStep();
}
// Every bench of change steps walks some 350 steps to each: a few changes tell. Each is named
// after the step benches it stands beside, with the performer style its frames are drawn in.
void RegisterChangeStepBench(const char* name, int size, bool draw, int style, benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark(name, [=](benchmark::State& state) { PlaybackChangeStep(state, size, draw, style); })
        ->Unit(unit)
        ->UseManualTime()
        ->Iterations(12);
}
void RegisterChangeStepBenches() {
    RegisterChangeStepBench("BM_PlaybackChangeStep358Performers", cdz::bench::kPerformers, true,
                            cdz::kPerformerStyleMarker, benchmark::kMillisecond);
    RegisterChangeStepBench("BM_PlaybackChangeStep2000Performers", 2000, true, cdz::kPerformerStyleMarker,
                            benchmark::kMillisecond);
    // The performers drawn as bodies: each change dresses every body drawn.
    RegisterChangeStepBench("BM_PlaybackChangeStepBodies358Performers", cdz::bench::kPerformers, true,
                            cdz::kPerformerStyleFull, benchmark::kMillisecond);
    // The model's part of the steps alone.
    RegisterChangeStepBench("BM_PlaybackChangeStepModel358Performers", cdz::bench::kPerformers, false,
                            cdz::kPerformerStyleMarker, benchmark::kMicrosecond);
    RegisterChangeStepBench("BM_PlaybackChangeStepModel2000Performers", 2000, false, cdz::kPerformerStyleMarker,
                            benchmark::kMicrosecond);
}

// The model's part of the step alone: positions and, as counts pass, the count events. The
// steps where the band changes uniform are left to BM_PlaybackChangeStepModel….
void PlaybackStepModel(benchmark::State& state, int size) {
    UseBand(size);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    performers->StartPlayback();
    // Once through the whole show first, so that what the model keeps between steps is in place.
    for (int i = 0; i < cdz::bench::kSets * cdz::bench::kCounts * 24; ++i) {
        PlayStep(false);
    }
    StepFigures plain, counted;
    int worn = FirstBodyUniform();
    for (auto _ : state) {
        const Step step = PlayStep(false);
        if (!step.countPassed) {
            plain.Add(step);
        } else if (const int uniform = FirstBodyUniform(); uniform != worn) {
            worn = uniform;
        } else {
            counted.Add(step);
        }
    }
    performers->StopPlayback();
    const int bodies = PerformersWithBodies();
    if (bodies == 0) {
        state.SkipWithError("no performer has a body: the program's models or uniforms were not found");
        return;
    }
    state.counters["bodies"] = bodies;
    state.counters["allocs/plain step"] = plain.AllocationsPerStep();
    state.counters["allocs/count step"] = counted.AllocationsPerStep();
}
void BM_PlaybackStepModel358Performers(benchmark::State& state) { PlaybackStepModel(state, cdz::bench::kPerformers); }
BENCHMARK(BM_PlaybackStepModel358Performers)->Unit(benchmark::kMicrosecond);
// The same band with 2000 performers: the step should cost in proportion.
void BM_PlaybackStepModel2000Performers(benchmark::State& state) { PlaybackStepModel(state, 2000); }
BENCHMARK(BM_PlaybackStepModel2000Performers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!cdz::bench::StartWindowBench(argc, argv, wxLOG_Error)) {
        return 2;
    }
    gField = new PlaybackStepField;
    RegisterChangeStepBenches();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
