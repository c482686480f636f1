#pragma once

#include "foundation/DrillListener.h"

#include <wx/panel.h>

class DrillSet;

// The print-layout page (stand-in: a window the performer list can repaint, the
// set it shows and its redraw flag). It follows the drill while it exists.
class DrillPanel : public wxPanel, public DrillListener {
public:
    DrillPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr);
    ~DrillPanel() override;

    bool IsPrinting() const { return false; }

    // Shows that set (-1: the current one) of the set list.
    void SetDrillSet(int set);
    DrillSet* GetDrillSet() const { return _drillSet; }
    // Centres the page in the panel at the current zoom and redraws (stand-in: the
    // page has no layout yet, so only the redraw is asked for).
    void CenterPage();
    void SetRedraw(bool redraw) { _redraw = redraw; }
    bool IsRedraw() const { return _redraw; }

    void OnCurrentSetChanged(int set) override;
    void OnDrillPageRefresh() override;

private:
    DrillSet* _drillSet = nullptr;
    bool _redraw = true;
};
