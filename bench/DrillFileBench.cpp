// Saving and loading a drill file of 358 performers over 35 sets of two subsets,
// with moves of every kind and every kind of count event, as the model builds it.
#include "../tests/documents/DrillBuilder.h"
#include "CountedAllocations.h"
#include "documents/DrillDocument.h"

#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct DrillFileBenchDocument {
    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document{production, timeline};
    std::string folder;
    std::string path;

    DrillFileBenchDocument() {
        char pattern[] = "/tmp/cdz-drill-bench-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/bench.drl";
        cdz::test::BuildDrill(35, 358);
        wxString error;
        document.WriteFile(path, error);
    }
    // Each run's drill is some 11 MB: none is left behind.
    ~DrillFileBenchDocument() {
        wxRemoveFile(path);
        wxRmdir(folder);
    }
};

// Page faults of the process so far: memory the heap maps afresh instead of reusing.
long DrillFileBenchPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Free blocks in the heap: a drill read while the open one is held aside takes the gaps
// that the drill before left between the held one's blocks, so each open over another
// leaves the heap in more pieces, and the drills in it more scattered.
double DrillFileBenchFreeBlocks() { return static_cast<double>(mallinfo2().ordblks); }

DrillFileBenchDocument& DrillFileBenchFixture() {
    static DrillFileBenchDocument fixture;
    return fixture;
}

void BM_SaveDrill(benchmark::State& state) {
    DrillFileBenchDocument& fixture = DrillFileBenchFixture();
    wxString error;
    const long long before = cdz::bench::gAllocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.document.WriteFile(fixture.path, error));
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(cdz::bench::gAllocations - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = static_cast<double>(wxFileName::GetSize(fixture.path).GetValue());
}
BENCHMARK(BM_SaveDrill)->Unit(benchmark::kMillisecond);

// A read makes the drill's performers on a thread of its own: reads are timed by the
// clock, and their processor time is the whole process's.
void BM_LoadDrill(benchmark::State& state) {
    DrillFileBenchDocument& fixture = DrillFileBenchFixture();
    wxString error;
    long code = 0;
    const long long before = cdz::bench::gAllocations;
    const long faultsBefore = DrillFileBenchPageFaults();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.document.ReadFile(fixture.path, error, code));
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(cdz::bench::gAllocations - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(static_cast<double>(DrillFileBenchPageFaults() - faultsBefore),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadDrill)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The drill in memory let go first.
void BM_LoadDrillIntoEmptyDocument(benchmark::State& state) {
    DrillFileBenchDocument& fixture = DrillFileBenchFixture();
    wxString error;
    long code = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PerformerListSingleton::GetInstance()->Clear();
        DrillSetListSingleton::GetInstance()->Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(fixture.document.ReadFile(fixture.path, error, code));
    }
    state.counters["freeBlocks"] = DrillFileBenchFreeBlocks();
}
BENCHMARK(BM_LoadDrillIntoEmptyDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// What the program does on opening a drill before the first frame is drawn:
// the open drill moved aside (put back should the read fail), the file read,
// then the first count of the first set looked up, which builds the drill's
// count tables and positions. The program lets go of the old drill once the
// new one is drawn; that is timed apart, in BM_ReleaseOpenedOverDrill.
void BM_OpenDrillToFirstCount(benchmark::State& state) {
    DrillFileBenchDocument& fixture = DrillFileBenchFixture();
    wxString error;
    long code = 0;
    const long long before = cdz::bench::gAllocations;
    const long faultsBefore = DrillFileBenchPageFaults();
    for (auto _ : state) {
        std::unique_ptr<DrillDocument::HeldDrill> held = fixture.document.MoveDrillAside();
        benchmark::DoNotOptimize(fixture.document.ReadFile(fixture.path, error, code));
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
        state.PauseTiming();
        held.reset();
        state.ResumeTiming();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(cdz::bench::gAllocations - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(static_cast<double>(DrillFileBenchPageFaults() - faultsBefore),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["freeBlocks"] = DrillFileBenchFreeBlocks();
}
BENCHMARK(BM_OpenDrillToFirstCount)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The old drill let go after an open, as the program does once the new one is drawn.
void BM_ReleaseOpenedOverDrill(benchmark::State& state) {
    DrillFileBenchDocument& fixture = DrillFileBenchFixture();
    wxString error;
    long code = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DrillDocument::HeldDrill> held = fixture.document.MoveDrillAside();
        fixture.document.ReadFile(fixture.path, error, code);
        state.ResumeTiming();
        held.reset();
    }
}
BENCHMARK(BM_ReleaseOpenedOverDrill)->Unit(benchmark::kMillisecond);

}  // namespace
