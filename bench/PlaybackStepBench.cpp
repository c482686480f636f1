// One playback step of the band of PlaybackBand.h on the real canvas of a main
// panel at 1280x800: the performers move to the clock (positions and the count
// events in force when a count passes) and the frame is drawn. Needs a display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_PlaybackStepBench
// with LIBGL_ALWAYS_SOFTWARE=1 (llvmpipe).
#include "foundation/Clock.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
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

    PlaybackStepField() {
        Clock::Install(&clock);
        window.panel->SetTimeline(&timeline);
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        sets->Clear();
        sets->SetTimeline(&timeline);
        PerformerListSingleton::GetInstance()->SetTimeline(&timeline);
        cdz::bench::BuildBand();
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetPerformerStyle(42);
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

// Steps of 16.7 ms (60 frames a second); counts pass about every 22nd step. The steps where
// the band changes uniform are timed apart too ("ms/change step"): a run long enough to pass
// a few (every 16 counts, some 350 steps) tells whether such a step drops a frame.
void PlaybackStep(benchmark::State& state, int size) {
    UseBand(size);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    GL_Window* canvas = gField->window.canvas;
    performers->StartPlayback();
    long long allocations = 0;
    long long frame = 0;
    // A second of playback first: the first steps fill what the model and the drawing keep.
    for (int i = 0; i < 60; ++i) {
        gField->clock.Advance(frame % 3 == 0 ? 16 : 17);
        ++frame;
        performers->update(Clock::Get().Now(), false);
        canvas->display();
        glFinish();
    }
    int worn = FirstBodyUniform();
    long long changeSteps = 0;
    double changeSeconds = 0.0;
    double slowestChange = 0.0;
    for (auto _ : state) {
        gField->clock.Advance(frame % 3 == 0 ? 16 : 17);
        ++frame;
        const auto started = std::chrono::steady_clock::now();
        const long long before = gAllocations;
        performers->update(Clock::Get().Now(), false);
        allocations += gAllocations - before;
        canvas->display();
        glFinish();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        state.PauseTiming();
        const int uniform = FirstBodyUniform();
        if (uniform != worn) {
            worn = uniform;
            ++changeSteps;
            changeSeconds += took.count();
            slowestChange = std::max(slowestChange, took.count());
        }
        state.ResumeTiming();
    }
    performers->StopPlayback();
    state.counters["change steps"] = double(changeSteps);
    state.counters["ms/change step"] = changeSteps ? 1000.0 * changeSeconds / double(changeSteps) : 0.0;
    state.counters["max ms/change step"] = 1000.0 * slowestChange;
    state.counters["bodies"] = PerformersWithBodies();
    state.counters["changed uniform worn"] = WearingChangedUniform();
    state.counters["model allocs/step"] = double(allocations) / double(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_PlaybackStep358Performers(benchmark::State& state) { PlaybackStep(state, cdz::bench::kPerformers); }
BENCHMARK(BM_PlaybackStep358Performers)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PlaybackStep2000Performers(benchmark::State& state) { PlaybackStep(state, 2000); }
BENCHMARK(BM_PlaybackStep2000Performers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The model's part of the step alone: positions and, as counts pass, the count events; the
// steps where the band changes uniform are timed apart too ("us/change step").
void PlaybackStepModel(benchmark::State& state, int size) {
    UseBand(size);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    performers->StartPlayback();
    long long plain = 0, plainSteps = 0, counted = 0, countSteps = 0;
    long long frame = 0;
    // Once through the whole show first, so that what the model keeps between steps is in place.
    for (int i = 0; i < cdz::bench::kSets * cdz::bench::kCounts * 24; ++i) {
        gField->clock.Advance(frame % 3 == 0 ? 16 : 17);
        ++frame;
        performers->update(Clock::Get().Now(), false);
    }
    int worn = FirstBodyUniform();
    long long changeSteps = 0;
    double changeSeconds = 0.0;
    for (auto _ : state) {
        gField->clock.Advance(frame % 3 == 0 ? 16 : 17);
        ++frame;
        const auto started = std::chrono::steady_clock::now();
        const long long before = gAllocations;
        performers->update(Clock::Get().Now(), false);
        const long long made = gAllocations - before;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        // Steps that pass a count also bring every performer's count events up to date.
        if (performers->HasCountAdvanced()) {
            counted += made;
            ++countSteps;
            if (const int uniform = FirstBodyUniform(); uniform != worn) {
                worn = uniform;
                ++changeSteps;
                changeSeconds += took.count();
            }
        } else {
            plain += made;
            ++plainSteps;
        }
    }
    performers->StopPlayback();
    const int bodies = PerformersWithBodies();
    if (bodies == 0) {
        state.SkipWithError("no performer has a body: the program's models or uniforms were not found");
        return;
    }
    const int wearing = WearingChangedUniform();
    if (wearing == 0) {
        state.SkipWithError("the band's uniform change dresses no body: its uniform was not found");
        return;
    }
    state.counters["bodies"] = bodies;
    state.counters["changed uniform worn"] = wearing;
    state.counters["allocs/plain step"] = plainSteps ? double(plain) / double(plainSteps) : 0.0;
    state.counters["allocs/count step"] = countSteps ? double(counted) / double(countSteps) : 0.0;
    state.counters["change steps"] = double(changeSteps);
    state.counters["us/change step"] = changeSteps ? 1e6 * changeSeconds / double(changeSteps) : 0.0;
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
