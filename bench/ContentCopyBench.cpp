// The first start's copy of the program's content (uniforms, flags, drums...) into a
// fresh home: the folders made, then every shipped file copied, as the start's worker
// does it. The content is the real one the build puts beside the program (build/bin);
// a bench that cannot find it fails. Besides the time it reports allocs and, where the
// system lets a process count them, instructions (user space, the copying thread): both
// per copy of the whole content, with the number of files copied.
#include "CountedAllocations.h"

#include "ProgramData.h"
#include "app/ContentFolders.h"
#include "foundation/Misc.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <linux/perf_event.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Counts the instructions this thread runs in user space; inactive where the system refuses.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        _fd = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    bool IsActive() const { return _fd >= 0; }
    void Start() {
        if (_fd >= 0) {
            ::ioctl(_fd, PERF_EVENT_IOC_RESET, 0);
            ::ioctl(_fd, PERF_EVENT_IOC_ENABLE, 0);
        }
    }
    long long Stop() {
        long long count = 0;
        if (_fd >= 0) {
            ::ioctl(_fd, PERF_EVENT_IOC_DISABLE, 0);
            if (::read(_fd, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) {
                count = 0;
            }
        }
        return count;
    }

private:
    int _fd = -1;
};

// A home with an empty Documents folder, as a user has before the program's first start.
fs::path MakeFreshHome() {
    std::string pattern = (fs::temp_directory_path() / "cdz-bench-copy-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const fs::path home(pattern);
    fs::create_directories(home / "Documents");
    fs::create_directories(home / ".local/share");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    cdz::misc::ForgetCdzDocumentsDir();
    return home;
}

long long CountFiles(const fs::path& folder) {
    long long files = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        files += it->is_regular_file() ? 1 : 0;
    }
    return files;
}

void BM_FirstStartContentCopy(benchmark::State& state) {
    const fs::path program = cdz::bench::ProgramFolder();
    for (const char* folder : {"Uniforms", "Flags", "Drums"}) {
        if (!fs::is_directory(program / folder)) {
            state.SkipWithError(("no shipped content in " + (program / folder).string()).c_str());
            return;
        }
    }
    InstructionCounter counter;
    long long instructions = 0;
    long long allocations = 0;
    long long files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path home = MakeFreshHome();
        if (home.empty()) {
            state.SkipWithError("cannot make a home");
            return;
        }
        const wxString journals = cdz::misc::GetJournalsDir(true);
        const long long before = cdz::bench::gAllocations;
        state.ResumeTiming();
        counter.Start();
        cdz::misc::CopyContent(cdz::misc::MakeContentFolders(wxString(program.string())), journals);
        instructions += counter.Stop();
        state.PauseTiming();
        allocations += cdz::bench::gAllocations - before;
        files += CountFiles(home / "Documents");
        std::error_code ignored;
        fs::remove_all(home, ignored);
        state.ResumeTiming();
    }
    const double copies = static_cast<double>(state.iterations());
    if (counter.IsActive()) {
        state.counters["instructions"] = static_cast<double>(instructions) / copies;
    }
    state.counters["allocs"] = static_cast<double>(allocations) / copies;
    state.counters["files"] = static_cast<double>(files) / copies;
}
BENCHMARK(BM_FirstStartContentCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    wxInitializer initializer(argc, argv);
    wxLog::EnableLogging(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
