#pragma once
// The start of a bench that draws: the toolkit with a display, the image handlers,
// the GL painter and errors (or warnings) on the standard error.
#include "foundation/Utf8Locale.h"
#include "view/GLPainter.h"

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

// False, with a word on the standard error, when the toolkit cannot start.
inline bool StartWindowBench(int& argc, char** argv, wxLogLevel logLevel) {
    cdz::misc::EnsureUtf8Locale();
    wxApp::SetInstance(new WindowBenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot initialise the toolkit (is there a display?)\n");
        return false;
    }
    wxInitAllImageHandlers();
#ifdef CDZ_PROGRAM_DIR
    // The pictures are read relative to the program folder: without them markers and
    // names would be drawn by the stand-ins for missing pictures, not as the program draws them.
    if (!wxSetWorkingDirectory(CDZ_PROGRAM_DIR)) {
        std::fprintf(stderr, "no program folder at %s\n", CDZ_PROGRAM_DIR);
        return false;
    }
#endif
    GLPainter::Install();
    wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(logLevel);
    return true;
}

}  // namespace cdz::bench
