// Whole-process start-up of the program to its first drawn frame of the field
// view. Needs a display (run under xvfb-run) and the program folder beside
// the bench folder (build/bin). Each iteration starts the program in a fresh
// home, waits for the first frame in its log and closes it with SIGTERM.
// CDZ_STARTUP_PROGRAM names another program file to start (kept in build/bin
// so that it finds the same data).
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
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    return home;
}

bool StartupBenchLogHolds(const fs::path& log, const std::string& text) {
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const fs::path program = StartupBenchProgram();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path home = StartupBenchFreshHome();
        const fs::path log = home / "Documents" / "Cadenzia" / "CadenziaLog_1.log";
        char name[] = "cadenzia";
        char* argv[] = {name, nullptr};
        state.ResumeTiming();

        pid_t pid = -1;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        bool drawn = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!drawn && std::chrono::steady_clock::now() < until) {
            drawn = StartupBenchLogHolds(log, "GL_Window::display first frame drawn");
            if (!drawn) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }

        state.PauseTiming();
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        std::error_code ignored;
        fs::remove_all(home, ignored);
        if (!drawn) {
            state.SkipWithError("no frame drawn within a minute");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
