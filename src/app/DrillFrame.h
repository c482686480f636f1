#pragma once

#include <wx/frame.h>

class PanelMain;

// The main frame (stand-in: the pieces other parts of the program reach).
class DrillFrame : public wxFrame {
public:
    DrillFrame();
    ~DrillFrame() override;

    PanelMain* GetPanelMain() { return _panelMain; }
    void AddSet() {}
    void RefreshViews() {}

private:
    PanelMain* _panelMain;
};

// The process-wide main frame, or nullptr while none exists.
DrillFrame* GetDrillFrame();
