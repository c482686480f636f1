#pragma once

#include <wx/panel.h>

// The print-layout page (stand-in: a window the performer list can repaint).
class DrillPanel : public wxPanel {
public:
    using wxPanel::wxPanel;
    bool IsPrinting() const { return false; }
};
