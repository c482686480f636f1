// The main of the benches that measure the drill model alone: the model's services,
// the toolkit's base and no log, as the program runs the model without its windows.
#include "documents/ModelServices.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv) {
    cdz::InstallModelServices();
    wxInitializer initializer(argc, argv);
    wxLog::EnableLogging(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
