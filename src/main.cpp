#include "app/Cadenzia.h"
#include "foundation/Utf8Locale.h"

#include <wx/log.h>

#include <dlfcn.h>

#include <string>
#include <thread>

namespace {
wxAppConsole* CreateCadenziaApp() {
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Cadenzia");
    return new Cadenzia;
}
wxAppInitializer gCadenziaAppInitializer(CreateCadenziaApp);

// Maps the GL libraries and Mesa's driver (with LLVM) while the toolkit starts:
// GDK's GL check and the canvas would otherwise load and relocate them on the
// main thread. The driver file holds every Mesa driver under one inode, so the
// one the display picks later is found already loaded. Handles stay open;
// a library that is missing is simply left to the toolkit.
void PreloadGlLibraries() {
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (glx == nullptr) {
        return;
    }
    Dl_info info{};
    void* symbol = dlsym(glx, "__glx_Main");
    if (symbol == nullptr || dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) {
        return;
    }
    std::string folder(info.dli_fname);
    folder.erase(folder.find_last_of('/') + 1);
    dlopen((folder + "dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_LOCAL);
}
}  // namespace

int main(int argc, char** argv) {
    std::thread glPreload(PreloadGlLibraries);
    cdz::misc::EnsureUtf8Locale();
    // Toolkit assertions are silent in the program; debug messages never reach the log.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    // Messages before the log file opens go to the terminal, never to a modal box.
    wxLog::SetActiveTarget(new wxLogStderr);
    const int result = wxEntry(argc, argv);
    glPreload.join();
    return result;
}
