// Importing a drill's JSON of 358 performers over 35 sets of two subsets, with moves
// of every kind and every kind of count event, as the model exports it (some 40 MB):
// the file read against its shape and checked, then applied to an empty drill.
#include "../tests/documents/DrillBuilder.h"
#include "documents/DrillJson.h"

#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct DrillJsonBenchFile {
    std::string folder;
    wxString path;

    DrillJsonBenchFile() {
        char pattern[] = "/tmp/cdz-json-bench-XXXXXX";
        folder = mkdtemp(pattern);
        path = wxString::FromUTF8(folder + "/bench.json");
        cdz::test::BuildDrill(35, 358);
        wxString error;
        if (!DrillJson::WriteFile(path, DrillJson::Emit(ProductionInfo()), error)) {
            std::abort();
        }
    }
    ~DrillJsonBenchFile() {
        wxRemoveFile(path);
        wxRmdir(folder);
    }
};

DrillJsonBenchFile& DrillJsonBenchFixture() {
    static DrillJsonBenchFile fixture;
    return fixture;
}

void BM_ReadAndCheckDrillJson(benchmark::State& state) {
    DrillJsonBenchFile& fixture = DrillJsonBenchFixture();
    for (auto _ : state) {
        JsonValue document;
        std::vector<wxString> errors;
        if (!DrillJson::ReadFile(fixture.path, document, errors) || !DrillJson::Check(document, errors)) {
            state.SkipWithError("the exported drill was refused");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    state.counters["bytes"] = static_cast<double>(wxFileName::GetSize(fixture.path).GetValue());
}
BENCHMARK(BM_ReadAndCheckDrillJson)->Unit(benchmark::kMillisecond);

void BM_ApplyDrillJson(benchmark::State& state) {
    DrillJsonBenchFile& fixture = DrillJsonBenchFixture();
    JsonValue document;
    std::vector<wxString> errors;
    if (!DrillJson::ReadFile(fixture.path, document, errors)) {
        state.SkipWithError("the exported drill could not be read");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        PerformerListSingleton::GetInstance()->Clear();
        DrillSetListSingleton::GetInstance()->Clear();
        ProductionInfo production;
        production.Clear();
        state.ResumeTiming();
        DrillJson::Apply(document, production);
    }
}
BENCHMARK(BM_ApplyDrillJson)->Unit(benchmark::kMillisecond);

}  // namespace
