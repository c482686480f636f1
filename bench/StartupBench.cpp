// Whole-process start-up of the program to its first drawn frame of the field
// view. Needs a display (run under xvfb-run) and the program folder beside
// the bench folder (build/bin). Each iteration starts the program, waits for
// the first frame in its log and closes it with SIGTERM (the program's clean
// close). BM_StartToFirstFrame starts it in a fresh home each time (the first
// start after installing); BM_StartToFirstFrameAgain starts it again and again
// in one home after an untimed first run, as a user does every day: the
// settings, the renderer's shader cache and the other caches that run left
// (the decoded pictures, the field's background of the first frame) are in place.
// CDZ_STARTUP_PROGRAM names another program file to start (kept in build/bin
// so that it finds the same data).
// Besides the time, each reports program_cpu_ms: the CPU time all of the program's
// threads took up to the first frame, averaged over the starts. It leaves out the waits
// for the X server and for other processes on the same cores, though not a machine
// slowed down as a whole. And program_faults: the page faults all its threads took up to
// the first frame, averaged likewise. The count does not move with the machine's speed, and
// where a fault is dear (on a virtual machine it can take over 10 us) it is a large part of
// a start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;

fs::path StartupBenchProgram() {
    // Another build of the program in the same folder, to compare two builds.
    if (const char* other = std::getenv("CDZ_STARTUP_PROGRAM"); other != nullptr && *other != '\0') {
        return other;
    }
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return fs::path(std::string(self, n > 0 ? size_t(n) : 0)).parent_path().parent_path() / "bin" / "cadenzia";
}

fs::path StartupBenchFreshHome() {
    std::string pattern = (fs::temp_directory_path() / "cdz-bench-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const fs::path home(pattern);
    fs::create_directories(home / "Documents");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    // The renderer's shader cache goes with the home: a first start finds none.
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    return home;
}

bool StartupBenchLogHolds(const fs::path& log, const std::string& text) {
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

// The program's CPU time and page faults up to its first frame, summed over the starts.
struct StartupBenchTotals {
    double cpuMs = 0.0;
    double faults = 0.0;
};

// Minor and major page faults of a live process, all its threads: fields 10 and 12 of
// its stat line, counted after the name in brackets (which may hold spaces). -1 if unknown.
long long StartupBenchPageFaults(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return -1;
    }
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string state;
    long long ppid = 0, group = 0, session = 0, tty = 0, terminalGroup = 0, flags = 0;
    long long minor = -1, childMinor = 0, major = -1;
    fields >> state >> ppid >> group >> session >> tty >> terminalGroup >> flags >> minor >> childMinor >> major;
    return fields && minor >= 0 && major >= 0 ? minor + major : -1;
}

// Starts the program in the home set up by StartupBenchFreshHome, waits for its first
// frame (at most a minute) and closes it. An empty answer is success, else what failed.
// Only the wait for the frame is timed; the totals, when given, gain this start's.
std::string StartupBenchRunOnce(benchmark::State* state, const fs::path& program, const fs::path& home,
                                StartupBenchTotals* totals = nullptr) {
    const fs::path logs = home / "Documents" / "Cadenzia";
    // A later start moves the old logs along; the new run's log is the only one looked at.
    std::error_code ignored;
    for (int n = 1; n <= 4; ++n) {
        fs::remove(logs / ("CadenziaLog_" + std::to_string(n) + ".log"), ignored);
    }
    const fs::path log = logs / "CadenziaLog_1.log";
    char name[] = "cadenzia";
    char* argv[] = {name, nullptr};
    if (state != nullptr) {
        state->ResumeTiming();
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        if (state != nullptr) {
            state->PauseTiming();
        }
        return "cannot start the program";
    }
    // The process's CPU clock counts every thread, the ones already ended too.
    clockid_t cpuClock = 0;
    const bool cpuKnown = clock_getcpuclockid(pid, &cpuClock) == 0;
    bool drawn = false;
    timespec cpu = {};
    long long faults = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!drawn && std::chrono::steady_clock::now() < until) {
        drawn = StartupBenchLogHolds(log, "GL_Window::display first frame drawn");
        if (!drawn) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (cpuKnown) {
            clock_gettime(cpuClock, &cpu);
        }
        faults = StartupBenchPageFaults(pid);
    }
    if (state != nullptr) {
        state->PauseTiming();
    }
    if (totals != nullptr) {
        totals->cpuMs += double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6;
        totals->faults += double(faults);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!drawn) {
        return "no frame drawn within a minute";
    }
    // A start after a close that was not clean asks about it first: not the start measured.
    if (StartupBenchLogHolds(log, "didn't close properly")) {
        return "the previous run did not close properly";
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the program did not close cleanly";
    }
    if (faults < 0) {
        return "the program's page faults could not be read";
    }
    return {};
}

void StartupBenchReport(benchmark::State& state, const StartupBenchTotals& totals) {
    state.counters["program_cpu_ms"] = benchmark::Counter(totals.cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["program_faults"] = benchmark::Counter(totals.faults, benchmark::Counter::kAvgIterations);
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const fs::path program = StartupBenchProgram();
    StartupBenchTotals totals;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path home = StartupBenchFreshHome();
        const std::string failed = StartupBenchRunOnce(&state, program, home, &totals);
        std::error_code ignored;
        fs::remove_all(home, ignored);
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
        state.ResumeTiming();
    }
    StartupBenchReport(state, totals);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_StartToFirstFrameAgain(benchmark::State& state) {
    const fs::path program = StartupBenchProgram();
    const fs::path home = StartupBenchFreshHome();
    // The first start, untimed, leaves the settings and caches a later start finds.
    std::string failed = StartupBenchRunOnce(nullptr, program, home);
    StartupBenchTotals totals;
    if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
    }
    for (auto _ : state) {
        if (!failed.empty()) {
            break;
        }
        state.PauseTiming();
        failed = StartupBenchRunOnce(&state, program, home, &totals);
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
        state.ResumeTiming();
    }
    StartupBenchReport(state, totals);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}
BENCHMARK(BM_StartToFirstFrameAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
