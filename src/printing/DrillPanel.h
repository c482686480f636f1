#pragma once

#include "foundation/DrillListener.h"
#include "foundation/DrillPage.h"

#include <wx/panel.h>

#include <memory>
#include <vector>

class DrillSet;
class PageTextBoxControl;
class wxWindowDestroyEvent;

// The print-layout page (stand-in: a window the performer list can repaint, the
// set it shows, its redraw and printing flags, where field points lie on it at
// its zoom and pan, and the text boxes' hidden editors; it does not lay them out
// or draw them yet). It follows the drill and is the drill's page while it exists.
class DrillPanel : public wxPanel, public DrillListener, public DrillPage {
public:
    DrillPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr);
    ~DrillPanel() override;

    bool IsPrinting() const override { return _printing; }
    void SetPrinting(bool printing) { _printing = printing; }

    // Shows that set (-1: the current one) of the set list.
    void SetDrillSet(int set);
    DrillSet* GetDrillSet() const { return _drillSet; }
    // Centres the page in the panel at the current zoom and redraws (stand-in: the
    // page has no layout yet, so only the redraw is asked for).
    void CenterPage();
    void SetRedraw(bool redraw) { _redraw = redraw; }
    bool IsRedraw() const { return _redraw; }

    // Page units to window pixels: scaled by the page scale times the zoom, then moved by the pan.
    void SetZoom(double scale, const wxPoint& pan) {
        _scale = scale;
        _pan = pan;
    }
    wxPoint FieldToScreenPoint(float x, float y) const override;
    wxSize PageToPixels(float width, float height) const override;

    void OnCurrentSetChanged(int set) override;
    void OnDrillPageRefresh() override;
    // Makes the box's live editor: a hidden child text control at the box's rectangle.
    void OnCreateTextBoxControl(DrillTextCtrlObj& box) override;
    // The window id every text box's editor carries.
    static constexpr int kTextBoxControlId = 1250;
    int GetTextBoxControlCount() const { return static_cast<int>(_textBoxControls.size()); }

private:
    // An editor going away takes its link with it: its box falls back on its own text.
    void OnTextBoxControlDestroyed(wxWindowDestroyEvent& event);

    std::vector<std::shared_ptr<PageTextBoxControl>> _textBoxControls;
    DrillSet* _drillSet = nullptr;
    bool _redraw = true;
    bool _printing = false;
    double _scale = 1.0;
    wxPoint _pan;
};
