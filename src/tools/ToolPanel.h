#pragma once

#include <wx/panel.h>

class wxBoxSizer;
class wxDC;

// The panel of a tool (stand-in: the vertical main sizer and the painted
// background that the information panel builds on; no sections yet).
class ToolPanel : public wxPanel {
public:
    ToolPanel(wxWindow* parent, wxWindowID id = wxID_ANY, long style = 0);
    ~ToolPanel() override = default;

    virtual void RedrawBackground(wxPaintEvent& event);
    virtual void UpdateToolDisplay() {}
    virtual bool CanRedo() const { return false; }
    virtual bool CanUndo() const { return false; }
    void PaintBackground(wxDC& dc);
    void AddSectionsToSizer() {}
    wxBoxSizer* GetMainSizer() { return _mainSizer; }

protected:
    wxBoxSizer* _mainSizer = nullptr;
};
