// 358 marching performers drawn as bodies at 1280x800 whose uniform changes at a
// count (count 8 of set 2, from the default uniform to "Crimson"): frames that
// play across that count, beside frames that play across counts where nothing
// changes, and the uniform change of all 358 bodies alone. Needs a display and
// the program's model data: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_UniformChangeBench
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "models/CallyModel.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/ModelSetInstance.h"
#include "motion/CEUniformChange.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "uniforms/Uniform.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "MainPanelFrame.h"
#include "MarchingBlockBand.h"
#include "UniformsWorn.h"
#include "WindowBench.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <vector>

namespace {

// The 3D benches' band (the same scene as the frames of the 3D view in
// bench_BodyFrameBench), with a second set after the one shown so that the set
// list steps to every count of it.
class UniformChangeBand : public cdz::bench::MarchingBlockBand {
public:
    bool ready = false;

    UniformChangeBand()
        : MarchingBlockBand(2, [](Performer& performer) { performer.AddCountEvent(2, 8, new CEUniformChange("Crimson")); }) {
        // The shipped uniform, whether or not the user's uniforms folder has it yet.
        ModelGroup* group = ModelControl::Instance()->GetModelGroup(PerformerModels::kMaleModelName);
        if (group != nullptr && group->GetUniform("Crimson") == nullptr) {
            group->AddActiveUniform(group->LoadUniform(wxFileName("Uniforms/" + group->GetName() + "/Crimson.uni")));
        }
        ready = group != nullptr && group->GetUniform("Crimson") != nullptr;
    }

    // One measured frame of the 3D view at a count. Callgrind can count these frames
    // alone: --toggle-collect='*UniformChangeBand::Frame*'.
    [[gnu::noinline]] void Frame(int count) { Show(count); }

    // One frame of the 3D view at a count (one step of the set list, which steps the
    // performers), the bodies advanced by a frame's time.
    [[gnu::noinline]] void Show(int count) {
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(2, count);
        Update(1.0 / 30.0);
        canvas->display();
        glFinish();
    }

    // The uniform changed and every body taken to be drawn. Callgrind counts these alone:
    // --toggle-collect='*UniformChangeBand::SwitchUniform*', and each in a file of its own
    // with --dump-before='*UniformChangeBand::ChangeUniform*' (the last in the final file).
    [[gnu::noinline]] void SwitchUniform(const wxString& uniform) {
        ChangeUniform(uniform);
        TakeBodies();
    }

    // Every body's uniform changed, as a step of the set list changes it.
    [[gnu::noinline]] void ChangeUniform(const wxString& uniform) {
        PerformerModels& models = *ModelControl::Instance();
        for (const auto& performer : performers) {
            models.SetUniformByName(performer->GetModelName(), performer->GetModelIndex(), uniform);
        }
    }

    // Every body's halves taken as a view takes them to draw the body, in the uniform now worn.
    [[gnu::noinline]] void TakeBodies() {
        ModelGroup* group = ModelControl::Instance()->GetModelGroup(PerformerModels::kMaleModelName);
        for (const auto& performer : performers) {
            ModelSetInstance* instance = group->GetInstance(performer->GetModelIndex());
            benchmark::DoNotOptimize(instance->GetTop());
            benchmark::DoNotOptimize(instance->GetBottom());
        }
    }

};

UniformChangeBand* gBand = nullptr;

// Every frame crosses count 8 one way or the other: all 358 change uniform.
void BM_UniformChangeFrame358(benchmark::State& state) {
    if (!gBand->ready) {
        state.SkipWithError("the uniform Crimson cannot be loaded");
        return;
    }
    CallyModel::Counts() = {};
    int frame = 0;
    for (auto _ : state) {
        gBand->Frame(frame++ % 2 == 0 ? 8 : 7);
    }
    UniformChangeBand::ReportDrawCounts(state);
    // Counted after a frame at count 8 (untimed), whichever count the last timed frame had.
    gBand->Show(8);
    state.counters["wearing Crimson"] = cdz::bench::CountWearing(gBand->performers, "Crimson");
}
BENCHMARK(BM_UniformChangeFrame358)->Unit(benchmark::kMillisecond);

// The same frames across counts where nothing changes.
void BM_NoChangeFrame358(benchmark::State& state) {
    // Whatever ran before, the first measured frame changes nothing either.
    gBand->Show(6);
    CallyModel::Counts() = {};
    int frame = 0;
    for (auto _ : state) {
        gBand->Frame(frame++ % 2 == 0 ? 6 : 5);
    }
    UniformChangeBand::ReportDrawCounts(state);
}
BENCHMARK(BM_NoChangeFrame358)->Unit(benchmark::kMillisecond);

// The same frames after the change, where every body already wears "Crimson": what
// a crossing frame costs beyond these is the change, not the uniform changed to.
void BM_ChangedUniformFrame358(benchmark::State& state) {
    // The change is made before the measured frames, whatever ran before.
    gBand->Show(10);
    CallyModel::Counts() = {};
    int frame = 0;
    for (auto _ : state) {
        gBand->Frame(frame++ % 2 == 0 ? 10 : 9);
    }
    UniformChangeBand::ReportDrawCounts(state);
}
BENCHMARK(BM_ChangedUniformFrame358)->Unit(benchmark::kMillisecond);

// The uniform change of all 358 bodies alone (accessories and material sets), each body
// then taken as a view takes it to draw it. Run alone, the first change is the band's first
// into Crimson, which makes its accessories' meshes; later ones reuse meshes taken off.
void BM_UniformSwitch358(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        gBand->SwitchUniform(round++ % 2 == 0 ? "Crimson" : "Cadenzia");
    }
}
BENCHMARK(BM_UniformSwitch358)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!cdz::bench::StartWindowBench(argc, argv, wxLOG_Error)) {
        return 2;
    }
    gBand = new UniformChangeBand;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
