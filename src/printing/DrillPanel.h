#pragma once

#include <wx/panel.h>

class DrillSet;

// The print-layout page (stand-in: a window the performer list can repaint, the
// set it shows and its redraw flag).
class DrillPanel : public wxPanel {
public:
    using wxPanel::wxPanel;
    bool IsPrinting() const { return false; }

    // Shows that set (-1: the current one) of the set list.
    void SetDrillSet(int set);
    DrillSet* GetDrillSet() const { return _drillSet; }
    void SetRedraw(bool redraw) { _redraw = redraw; }
    bool IsRedraw() const { return _redraw; }

private:
    DrillSet* _drillSet = nullptr;
    bool _redraw = true;
};
