// The main of the window-side test programs: a temporary home, a UTF-8 locale, the
// toolkit initialised once (colour database, GTK, image handlers) and a log
// that writes to stderr instead of blocking on modal boxes.
#include "ScriptedPrompts.h"
#include "TestHome.h"
#include "app/WindowServices.h"
#include "view/PromptOver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Under a loaded machine the virtual display may refuse a connection for a
// moment; wait for it rather than failing the test.
bool WaitForDisplay() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at discovery) needs no display.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }

    cdz::test::PrepareTestProcess();

    if (!WaitForDisplay()) {
        fprintf(stderr, "cannot open the display \"%s\"\n", getenv("DISPLAY") ? getenv("DISPLAY") : "");
        return 2;
    }
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot initialise the toolkit (is there a display?)\n");
        return 2;
    }
    wxInitAllImageHandlers();
    // As the program's main: every service of the model and the window side.
    cdz::InstallWindowServices();
    cdz::InstallToolkitReaders();
    // The program's own dialogs are answered by the test's script; with none installed they are cancelled unseen.
    cdz::SetDialogRunner([](wxDialog& dialog) {
        auto* scripted = dynamic_cast<cdz::test::ScriptedPrompts*>(&PromptService::Get());
        return scripted != nullptr ? scripted->RunDialog(dialog) : int(wxID_CANCEL);
    });
    cdz::test::LogToStderr();
    // A failed toolkit assertion would open a modal box that nobody closes under
    // Xvfb: it fails the running test instead.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                          const wxString& message) {
        ADD_FAILURE_AT(file.utf8_string().c_str(), line)
            << "toolkit assertion in " << function.utf8_string() << ": " << condition.utf8_string() << " "
            << message.utf8_string();
    });

    const int result = RUN_ALL_TESTS();

    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
