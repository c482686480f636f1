#include "app/Cadenzia.h"

#include "app/DrillFrame.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <atomic>
#include <csignal>

namespace {
std::atomic<bool> gTerminationRequested{false};

void OnTerminationSignal(int) { gTerminationRequested = true; }
}  // namespace

bool Cadenzia::OnInit() {
    if (!wxApp::OnInit()) {
        return false;
    }
    // Every resource path is relative to the program's own folder.
    wxSetWorkingDirectory(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());

    // A session that ends (logout, kill) closes the window the ordinary way.
    std::signal(SIGTERM, OnTerminationSignal);
    std::signal(SIGINT, OnTerminationSignal);
    _terminationTimer.Bind(wxEVT_TIMER, &Cadenzia::OnTerminationCheck, this);
    _terminationTimer.Start(200);

    auto* frame = new DrillFrame;
    frame->Maximize();
    frame->Show();
    SetTopWindow(frame);
    return true;
}

int Cadenzia::OnExit() {
    _terminationTimer.Stop();
    return wxApp::OnExit();
}

void Cadenzia::OnTerminationCheck(wxTimerEvent&) {
    if (gTerminationRequested.exchange(false)) {
        if (wxWindow* top = GetTopWindow()) {
            top->Close();
        } else {
            ExitMainLoop();
        }
    }
}

Cadenzia* GetCadenziaApp() { return dynamic_cast<Cadenzia*>(wxTheApp); }
