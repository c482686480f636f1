// Saving and loading a drill file of 358 performers over 35 sets of two subsets,
// with moves of every kind and every kind of count event, as the model builds it.
#include "../tests/documents/DrillBuilder.h"
#include "CountedAllocations.h"
#include "documents/DrillDocument.h"
#include "foundation/HugePageHeap.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The drill files are written in the temporary folder (TMPDIR chooses it): a save's
// figure holds its fsync, which costs nothing where that folder is a RAM disk.
struct DrillFileBenchDocument {
    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document{production, timeline};
    std::string folder;
    std::string path;
    std::string largePath;  // the same drill with 2000 performers, once a bench asks for it

    DrillFileBenchDocument() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cdz-drill-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        path = folder + "/bench.drl";
        cdz::test::BuildDrill(35, 358);
        wxString error;
        document.WriteFile(path, error);
    }
    // Each run's drills take tens of megabytes: none is left behind.
    ~DrillFileBenchDocument() {
        std::error_code ignored;
        if (!folder.empty()) {
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // The file of the drill with 2000 performers, written the first time it is asked for.
    // The open drill is held aside while the large one is built, then put back.
    const std::string& LargePath() {
        if (largePath.empty()) {
            std::unique_ptr<DrillDocument::HeldDrill> held = document.MoveDrillAside();
            cdz::test::BuildDrill(35, 2000);
            wxString error;
            largePath = folder + "/bench-2000.drl";
            document.WriteFile(largePath, error);
            held->PutBack();
        }
        return largePath;
    }
};

// Page faults of the process so far: memory the heap maps afresh instead of reusing.
long DrillFileBenchPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Processor time of the whole process so far, all its threads, in milliseconds.
double DrillFileBenchProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Free blocks in the heap: a drill read while the open one is held aside takes the gaps
// that the drill before left between the held one's blocks, so each open over another
// leaves the heap in more pieces, and the drills in it more scattered.
double DrillFileBenchFreeBlocks() { return static_cast<double>(mallinfo2().ordblks); }

DrillFileBenchDocument& DrillFileBenchFixture() {
    static DrillFileBenchDocument fixture;
    return fixture;
}

// Timed by the clock to the end of the save, which returns once the file is on the disk
// (fsync): what the user waits for. The CPU column is the processor time it took.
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
BENCHMARK(BM_SaveDrill)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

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
std::unique_ptr<DrillDocument::HeldDrill> DrillFileBenchOpen(DrillDocument& document, const std::string& path,
                                                              bool& read) {
    wxString error;
    long code = 0;
    std::unique_ptr<DrillDocument::HeldDrill> held = document.MoveDrillAside();
    read = document.ReadFile(path, error, code);
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    return held;
}

// That open made again and again in one process, the drill held aside the one read before.
void BM_OpenDrillToFirstCount(benchmark::State& state) {
    DrillFileBenchDocument& fixture = DrillFileBenchFixture();
    const long long before = cdz::bench::gAllocations;
    const long faultsBefore = DrillFileBenchPageFaults();
    for (auto _ : state) {
        bool read = false;
        std::unique_ptr<DrillDocument::HeldDrill> held = DrillFileBenchOpen(fixture.document, fixture.path, read);
        benchmark::DoNotOptimize(read);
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

// The first two opens in a process, as a user opens a drill after the program starts and
// then another: each measured run starts this bench program afresh (the same program file,
// with the same pinning), and the new process makes the two opens of DrillFileBenchOpen,
// the second over the first, before anything else of the model has run in it. The process
// sets up its heap as the program's main does before it opens (the huge-page reservation
// and the merged small blocks of ProgramHeap.cpp); what the program's windows allocate
// before a first open is not there. Time is the first open by the clock; beside it the
// first open's processor time (all threads) and page faults, and the same of the second.
// (The CPU column is the starting bench's own, which only waits.)
// Argument: the performers of the drill opened (both opens read the same file).
constexpr char kFirstOpensDrill[] = "CDZ_FIRST_OPENS_DRILL";
constexpr char kFirstOpensReport[] = "CDZ_FIRST_OPENS_REPORT";

struct DrillFileBenchOpenFigures {
    double ms = 0.0;
    double cpuMs = 0.0;
    double faults = 0.0;
};

// The two opens in the started process; the figures go to the report file, a line for each.
void BM_FirstOpensChild(benchmark::State& state) {
    const char* drill = std::getenv(kFirstOpensDrill);
    std::ofstream report(std::getenv(kFirstOpensReport));
    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document{production, timeline};
    for (auto _ : state) {
        for (int open = 0; open < 2; ++open) {
            const long faults = DrillFileBenchPageFaults();
            const double cpu = DrillFileBenchProcessCpuMs();
            const auto started = std::chrono::steady_clock::now();
            bool read = false;
            std::unique_ptr<DrillDocument::HeldDrill> held = DrillFileBenchOpen(document, drill, read);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
            report << (read ? "read " : "failed ") << took.count() << ' ' << DrillFileBenchProcessCpuMs() - cpu << ' '
                   << DrillFileBenchPageFaults() - faults << '\n';
        }
    }
}

// In a process started to make the two opens, that is the one benchmark it has.
const bool gFirstOpensChild = [] {
    if (std::getenv(kFirstOpensDrill) == nullptr || std::getenv(kFirstOpensReport) == nullptr) {
        return false;
    }
    cdz::misc::PrepareHugePageHeap(std::size_t(128) << 20);
    benchmark::RegisterBenchmark("BM_FirstOpensChild", BM_FirstOpensChild)->Iterations(1);
    return true;
}();

// Starts this program to make the two opens of the drill and reads their figures back. An empty
// answer is success, else what failed.
std::string DrillFileBenchFirstOpens(const std::string& drill, DrillFileBenchOpenFigures (&opens)[2]) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return "cannot find the bench program";
    }
    const std::string reportPath = DrillFileBenchFixture().folder + "/first-opens.txt";
    std::vector<std::string> variables{std::string(kFirstOpensDrill) + "=" + drill,
                                       std::string(kFirstOpensReport) + "=" + reportPath};
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    char filter[] = "--benchmark_filter=^BM_FirstOpensChild/";
    char* argv[] = {self, filter, nullptr};
    // The started bench's own table is not wanted.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return "cannot start the bench program";
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the started bench program failed";
    }
    std::ifstream report(reportPath);
    for (DrillFileBenchOpenFigures& open : opens) {
        std::string outcome;
        if (!(report >> outcome >> open.ms >> open.cpuMs >> open.faults) || outcome != "read") {
            return "the started bench program could not read the drill";
        }
    }
    return {};
}

void BM_FirstOpensInProcess(benchmark::State& state) {
    DrillFileBenchDocument& fixture = DrillFileBenchFixture();
    const std::string drill = state.range(0) == 2000 ? fixture.LargePath() : fixture.path;
    DrillFileBenchOpenFigures totals[2];
    for (auto _ : state) {
        DrillFileBenchOpenFigures opens[2];
        const std::string failed = DrillFileBenchFirstOpens(drill, opens);
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
        state.SetIterationTime(opens[0].ms / 1e3);
        for (int open = 0; open < 2; ++open) {
            totals[open].ms += opens[open].ms;
            totals[open].cpuMs += opens[open].cpuMs;
            totals[open].faults += opens[open].faults;
        }
    }
    const auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["first cpu ms"] = average(totals[0].cpuMs);
    state.counters["first faults"] = average(totals[0].faults);
    state.counters["second ms"] = average(totals[1].ms);
    state.counters["second cpu ms"] = average(totals[1].cpuMs);
    state.counters["second faults"] = average(totals[1].faults);
}
BENCHMARK(BM_FirstOpensInProcess)->Arg(358)->Arg(2000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
