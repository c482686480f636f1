// 358 marching performers drawn as bodies at 1280x800 whose uniform changes at a
// count (count 8 of set 2, from the default uniform to "Crimson"): frames that
// play across that count, beside frames that play across counts where nothing
// changes, and the uniform change of all 358 bodies alone. Needs a display and
// the program's model data: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_UniformChangeBench
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "motion/CEUniformChange.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelMain.h"
#include "uniforms/Uniform.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "MainPanelFrame.h"
#include "WindowBench.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <vector>

namespace {

class UniformChangeBand {
public:
    cdz::test::MainPanelFrame window{wxSize(1280, 800)};
    GL_Window* canvas = nullptr;
    std::vector<std::shared_ptr<Performer>> performers;
    bool ready = false;

    UniformChangeBand() {
        canvas = window.canvas;
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        sets->AddNewSet(16, -1, false, true);
        // Set 2 is not the last: the set list steps only to counts of a set that leads on to another.
        sets->AddNewSet(16, -1, false, true);
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        for (int i = 0; i < 358; ++i) {
            const float x = -10.0f + float(i % 20) * 0.6f;
            const float y = -6.0f + float(i / 20) * 0.6f;
            auto performer = list->AddNewPerformer(x, y, PerformerModels::kMaleModelName);
            performer->SetFieldPosition(VECTOR3(x, y + 2.0f, 0.0f), 2, 0);
            performer->AddCountEvent(2, 8, new CEUniformChange("Crimson"));
            performers.push_back(performer);
        }
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetPerformerStyle(cdz::kPerformerStyleFull);
        GlobalSettings::Instance()->SetAnimationEnabled(true);
        window.panel->SetViewMode(cdz::kView3D);
        sets->SetCurrentSetAndCount(2, 4);
        canvas->display();
        glFinish();
        // The shipped uniform, whether or not the user's uniforms folder has it yet.
        ModelGroup* group = Gui::Instance()->GetModelControl()->GetModelGroup(PerformerModels::kMaleModelName);
        if (group != nullptr && group->GetUniform("Crimson") == nullptr) {
            group->AddActiveUniform(group->LoadUniform(wxFileName("Uniforms/" + group->GetName() + "/Crimson.uni")));
        }
        ready = group != nullptr && group->GetUniform("Crimson") != nullptr;
    }

    // One frame of the 3D view at a count (one step of the set list, which steps the
    // performers), the bodies advanced by a frame's time.
    void Frame(int count) {
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(2, count);
        ModelControl* control = Gui::Instance()->GetModelControl();
        for (const auto& performer : performers) {
            control->SetCurrentModel(performer->GetModelName(), performer->GetModelIndex());
            control->UpdateModelAnimation(1.0 / 30.0, 15);
        }
        canvas->display();
        glFinish();
    }

    int CountWearing(const wxString& uniform) const {
        ModelGroup* group = Gui::Instance()->GetModelControl()->GetModelGroup(PerformerModels::kMaleModelName);
        const int id = group->FindActiveUniformId(uniform);
        int wearing = 0;
        for (const auto& performer : performers) {
            wearing += group->GetInstance(performer->GetModelIndex())->_uniformId == id;
        }
        return wearing;
    }
};

UniformChangeBand* gBand = nullptr;

// Every frame crosses count 8 one way or the other: all 358 change uniform.
void BM_UniformChangeFrame358(benchmark::State& state) {
    if (!gBand->ready) {
        state.SkipWithError("the uniform Crimson cannot be loaded");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        gBand->Frame(frame++ % 2 == 0 ? 8 : 7);
    }
    // Counted after a frame at count 8 (untimed), whichever count the last timed frame had.
    gBand->Frame(8);
    state.counters["wearing Crimson"] = gBand->CountWearing("Crimson");
}
BENCHMARK(BM_UniformChangeFrame358)->Unit(benchmark::kMillisecond);

// The same frames across counts where nothing changes.
void BM_NoChangeFrame358(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        gBand->Frame(frame++ % 2 == 0 ? 6 : 5);
    }
}
BENCHMARK(BM_NoChangeFrame358)->Unit(benchmark::kMillisecond);

// The same frames after the change, where every body already wears "Crimson": what
// a crossing frame costs beyond these is the change, not the uniform changed to.
void BM_ChangedUniformFrame358(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        gBand->Frame(frame++ % 2 == 0 ? 10 : 9);
    }
}
BENCHMARK(BM_ChangedUniformFrame358)->Unit(benchmark::kMillisecond);

// The uniform change of all 358 bodies alone (accessories and material sets).
void BM_UniformSwitch358(benchmark::State& state) {
    PerformerModels& models = *Gui::Instance()->GetModelControl();
    int round = 0;
    for (auto _ : state) {
        const wxString uniform = round++ % 2 == 0 ? "Crimson" : "Cadenzia";
        for (const auto& performer : gBand->performers) {
            models.SetUniformByName(performer->GetModelName(), performer->GetModelIndex(), uniform);
        }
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
