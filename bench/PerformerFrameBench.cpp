// One frame of the field view with a full band on it, and one picking pass among
// them, on the real canvas of a main panel. Needs a display: run under
// xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 (llvmpipe), e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_PerformerFrameBench
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Utf8Locale.h"
#include "motion/MoveChanges.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "view/GLPainter.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "MainPanelFrame.h"
#include "WindowBench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// 358 performers in a block of 18 ranks across the field, each moving two units
// from set 1 to set 2; the view stands at set 2 with its paths in and labels on.
// CDZ_BENCH_PERFORMERS=1000 (say) puts that many in the same block, closer together,
// to show how the frame grows with the band (the benches keep their names).
int PerformerFrameBenchCount() {
    const char* text = std::getenv("CDZ_BENCH_PERFORMERS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 358;
}

struct PerformerFrameBenchField {
    cdz::test::MainPanelFrame window{wxSize(1280, 800)};
    GL_Window* canvas = nullptr;

    PerformerFrameBenchField() {
        canvas = window.canvas;
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        sets->AddNewSet(8, -1, false, true);
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        const int count = PerformerFrameBenchCount();
        const float closer = count > 358 ? std::sqrt(float(count) / 358.0f) : 1.0f;
        const int columns = static_cast<int>(std::lround(20.0f * closer));
        for (int i = 0; i < count; ++i) {
            const float x = -13.0f + float(i % columns) * 1.3f / closer;
            const float y = -6.0f + float(i / columns) * 0.7f / closer;
            std::shared_ptr<Performer> performer = list->AddNewPerformer(x, y, PerformerModels::kMaleModelName);
            performer->SetFieldPosition(VECTOR3(x + 0.4f, y + 0.2f, 0.0f), 2, 0);
            performer->SetMarkerColour(wxColour(200, 0, 0));
        }
        DisplaySettings& display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
        display.SetPerformerStyle(42);
        display.SetShowLabels(true);
        display.SetShowPathsFrom(true);
        display.SetShowPathsTo(true);
        sets->SetCurrentSetAndCount(2, 0);
        // A few frames first: the software renderer compiles its shaders on the first ones,
        // so that a bench of one frame (as under an instruction counter) measures a warm one.
        for (int i = 0; i < 3; ++i) {
            canvas->display();
            glFinish();
        }
    }
};

PerformerFrameBenchField* gPerformerFrameBenchField = nullptr;

// Argument: bit 1 labels, bit 2 paths; 3 is the goal's frame, the others show each one's share.
void BM_FrameWith358Performers(benchmark::State& state) {
    GL_Window* canvas = gPerformerFrameBenchField->canvas;
    DisplaySettings& display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
    const bool paths = (state.range(0) & 2) != 0;
    display.SetShowLabels((state.range(0) & 1) != 0);
    display.SetShowPathsFrom(paths);
    display.SetShowPathsTo(paths);
    // Drawing only reads the moves: a change noted while drawing would throw away the
    // positions kept by count on every frame.
    const unsigned long long changesBefore = MoveChanges::Get();
    for (auto _ : state) {
        canvas->display();
        glFinish();
    }
    state.counters["performers"] = double(PerformerListSingleton::GetPerformerList().size());
    state.counters["move changes/frame"] = double(MoveChanges::Get() - changesBefore) / double(state.iterations());
    display.SetShowLabels(true);
    display.SetShowPathsFrom(true);
    display.SetShowPathsTo(true);
}
BENCHMARK(BM_FrameWith358Performers)->Arg(3)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PickAmong358Performers(benchmark::State& state) {
    GL_Window* canvas = gPerformerFrameBenchField->canvas;
    // The window point of a performer in the middle of the block.
    const VECTOR3 target = PerformerListSingleton::GetInstance()->GetPerformerByName("190")->GetPosition();
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetPosition(gPerformerFrameBenchField->window.WindowPoint(target[0], target[1]));
    int hits = 0;
    for (auto _ : state) {
        hits = canvas->pick(event);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_PickAmong358Performers)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!cdz::bench::StartWindowBench(argc, argv, wxLOG_Warning)) {
        return 2;
    }
    gPerformerFrameBenchField = new PerformerFrameBenchField;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
