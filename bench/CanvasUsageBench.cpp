// The 2D frame of the band of PlaybackBand.h (358 performers over 35 sets) at
// 1280x800 on the real canvas of a main panel, without and with the canvas usage
// overlay, standing at the last set so that every earlier subset is traced. The
// difference of the two is what the overlay adds to a frame; the traces are built
// once for the position, not per frame, and are kept with the field's picture.
// Both cases draw the same frames after the same warm-up, the same number of
// times; run them alternately (--benchmark_filter=.../0, then .../1) and compare
// wall times, as llvmpipe draws with threads of its own. Needs a display:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_CanvasUsageBench
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "view/FieldFrameCache.h"
#include "view/GL_Window.h"
#include "MainPanelFrame.h"
#include "PlaybackBand.h"
#include "WindowBench.h"
#include "tools/ToolSingleton.h"
#include "tools/view/ToolCanvasUsageMapping.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

namespace {

struct CanvasUsageField {
    cdz::test::MainPanelFrame window{wxSize(1280, 800)};

    CanvasUsageField() {
        DrillSetListSingleton::GetInstance()->Clear();
        cdz::bench::BuildBand();
        DisplaySettings& display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
        display.SetPerformerStyle(42);
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(cdz::bench::kSets, 0);
        window.canvas->display();
        glFinish();
    }
};

CanvasUsageField* gField = nullptr;

// Frames drawn before measuring: the first builds the traces, the next two draw
// the field afresh and keep it, so that every measured frame is one that stands still.
constexpr int kWarmUpFrames = 4;

// Argument 0: the plain frame; 1: the same frame with the overlay.
void BM_FrameWithCanvasUsage(benchmark::State& state) {
    ToolSingleton* tools = ToolSingleton::Instance();
    tools->SetTool(state.range(0) != 0 ? cdz::kToolCanvasUsageMapping : cdz::kToolWelcome);
    GL_Window* canvas = gField->window.canvas;
    for (int i = 0; i < kWarmUpFrames; ++i) {
        canvas->display();
        glFinish();
    }
    for (auto _ : state) {
        canvas->display();
        glFinish();
    }
    if (auto* tool = dynamic_cast<ToolCanvasUsageMapping*>(tools->GetActiveTool())) {
        state.counters["trace vertices"] = tool->GetTraces().GetVertexCount();
        state.counters["builds"] = tool->GetTraces().GetBuildCount();
        state.counters["texture drawings"] = tool->GetTexture().GetRenderCount();
        state.counters["quad corners"] = tool->GetTexture().GetQuadCornerCount();
        state.counters["texture lays"] = tool->GetTexture().GetLayCount();
    }
    state.counters["field kept"] = canvas->GetFieldCache().IsKept() ? 1 : 0;
    tools->SetTool(cdz::kToolWelcome);
}
BENCHMARK(BM_FrameWithCanvasUsage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(400);

// The overlay alone, laid from its texture over the frame the canvas last drew
// under that frame's view: what it adds to a frame that draws the field afresh
// (a view that moves), apart from the rest of the frame's noise.
void BM_CanvasUsageOverlayAlone(benchmark::State& state) {
    ToolSingleton* tools = ToolSingleton::Instance();
    tools->SetTool(cdz::kToolCanvasUsageMapping);
    GL_Window* canvas = gField->window.canvas;
    canvas->display();
    glFinish();
    auto* tool = dynamic_cast<ToolCanvasUsageMapping*>(tools->GetActiveTool());
    if (tool == nullptr) {
        state.SkipWithError("no canvas usage tool");
        return;
    }
    for (auto _ : state) {
        tool->Draw(GL_RENDER);
        glFinish();
    }
    state.counters["texture drawings"] = tool->GetTexture().GetRenderCount();
    tools->SetTool(cdz::kToolWelcome);
}
BENCHMARK(BM_CanvasUsageOverlayAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Building the traces for a position, as after a change of set or a move.
void BM_BuildCanvasUsageTraces(benchmark::State& state) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    for (auto _ : state) {
        CanvasUsageTraces traces;
        traces.Update(*sets, PerformerListSingleton::GetPerformerList());
        benchmark::DoNotOptimize(traces.GetVertexCount());
    }
}
BENCHMARK(BM_BuildCanvasUsageTraces)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!cdz::bench::StartWindowBench(argc, argv, wxLOG_Warning)) {
        return 2;
    }
    gField = new CanvasUsageField;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
