#pragma once
// The start of a bench that draws: the toolkit with a display, the image handlers,
// the program folder and a home as a start leaves it (ProgramData.h), the services of
// the model and the window side and errors (or warnings) on the standard error.
#include "ProgramData.h"
#include "foundation/Utf8Locale.h"
#include "app/WindowServices.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdio>

namespace cdz::bench {

class WindowBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// False, with a word on the standard error, when the toolkit cannot start or the
// program's data cannot be found.
inline bool StartWindowBench(int& argc, char** argv, wxLogLevel logLevel) {
    cdz::misc::EnsureUtf8Locale();
    wxApp::SetInstance(new WindowBenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot initialise the toolkit (is there a display?)\n");
        return false;
    }
    wxInitAllImageHandlers();
    // The pictures and models are read relative to the program folder, the uniforms, flags
    // and drums from the home: without them markers and bodies would be drawn by the
    // stand-ins for missing pictures, or not at all, not as the program draws them.
    if (!EnterProgramDataAndHome()) {
        return false;
    }
    cdz::InstallWindowServices();
    wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(logLevel);
    return true;
}

}  // namespace cdz::bench
