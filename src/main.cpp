#include "app/Cadenzia.h"
#include "app/WindowServices.h"
#include "archive/SafeFileWriter.h"
#include "foundation/CoalescingHeap.h"
#include "foundation/HugePageHeap.h"
#include "foundation/Utf8Locale.h"

#include <wx/log.h>

namespace {
wxAppConsole* CreateCadenziaApp() {
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Cadenzia");
    return new Cadenzia;
}
wxAppInitializer gCadenziaAppInitializer(CreateCadenziaApp);
}  // namespace

int main(int argc, char** argv) {
    // The file mode mask new files take, read while this is the only thread.
    cdz::files::ReadProcessUmask();
    // Before the first picture or texture is allocated.
    cdz::misc::PrepareHugePageHeap(std::size_t(128) << 20);
    cdz::misc::CoalesceFreedSmallBlocks();
    cdz::misc::EnsureUtf8Locale();
    // Toolkit assertions are silent in the program; debug messages never reach the log.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    // Messages before the log file opens go to the terminal, never to a modal box.
    wxLog::SetActiveTarget(new wxLogStderr);
    // Every service the model and the windows are handed, before the first setting or drill is made.
    cdz::InstallWindowServices();
    return wxEntry(argc, argv);
}
