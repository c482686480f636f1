// A whole band of 358 brought into a drill of 24 sets with the new-performers
// tool, in four adds of up to 100 (the tool's largest amount) on a main panel.
// Needs a display: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_NewPerformersBench
#include "foundation/Utf8Locale.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "tools/performers/ToolNewPerformer.h"
#include "view/EquipmentTexture.h"
#include "view/GLPainter.h"
#include "view/GUI.h"
#include "MainPanelFrame.h"
#include "WindowBench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/log.h>

#include <cstdio>

namespace {
cdz::test::MainPanelFrame* gWindow = nullptr;

void BM_Add358PerformersInFourAdds(benchmark::State& state) {
    EquipmentTexture trumpet, mellophone, snare, flag;
    trumpet.SetId(1901);
    trumpet.SetName("Trumpet");
    mellophone.SetId(1902);
    mellophone.SetName("Mellophone");
    snare.SetId(1810);
    snare.SetName("Snare");
    flag.SetId(2001);
    flag.SetName("Flag");
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (auto _ : state) {
        state.PauseTiming();
        list->Reset();
        state.ResumeTiming();
        ToolNewPerformer::AddPerformers(trumpet, 100);
        ToolNewPerformer::AddPerformers(mellophone, 100);
        ToolNewPerformer::AddPerformers(snare, 100);
        ToolNewPerformer::AddPerformers(flag, 58);
    }
    state.counters["performers"] = list->GetPerformerCount();
}
BENCHMARK(BM_Add358PerformersInFourAdds)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!cdz::bench::StartWindowBench(argc, argv, wxLOG_Warning)) {
        return 2;
    }
    gWindow = new cdz::test::MainPanelFrame(wxSize(1280, 800));
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    while (sets->GetNumberOfSets() < 24) {
        sets->AddNewSet(16, -1, false, true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
