#pragma once
// The start of a bench that draws: the toolkit with a display, the image handlers,
// the GL painter and errors (or warnings) on the standard error.
#include "foundation/Utf8Locale.h"
#include "view/GLPainter.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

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
    GLPainter::Install();
    wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(logLevel);
    return true;
}

}  // namespace cdz::bench
