#pragma once

#include <wx/app.h>
#include <wx/timer.h>

// The application object. For now it opens a plain main window; the real
// main frame and its start-up order come with the frame itself.
class Cadenzia : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

private:
    void OnTerminationCheck(wxTimerEvent& event);

    wxTimer _terminationTimer;
};

// The running application, or nullptr where no Cadenzia application runs (tests).
Cadenzia* GetCadenziaApp();
