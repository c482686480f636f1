#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

class wxBoxSizer;

// The second bar, docked as the pane "tbt": image toggles for the view, the tool
// mode, the selection shape and the display switches. It keeps no state: each
// toggle mirrors a setting that lives elsewhere and is set through this bar.
class ToggleToolbar : public wxPanel {
public:
    explicit ToggleToolbar(wxWindow* parent);

    // A word (already translated) is written across each look of the toggle.
    void AddToggle(int id, const wxString& tooltip, const wxString& name, const wxSize& size, long style = -1,
                   const wxString& word = wxString());
    void OnEraseBackground(wxEraseEvent& event);
    void SetToggle(int id, bool on);
    void SetViewMode(int viewMode);
    void SetToolMode(int toolMode);
    void SetSelectionMode(int selectionType);
    void SyncToggles();
    // Whether the toggle with that id is on (false for an id that is not one of the bar's).
    bool IsToggleOn(int id) const;

private:
    // Turns the three toggles of a group off and the chosen one on.
    void prv_SetGroup(const int (&ids)[3], int chosen);
    // Gives the focus back to the frame when the toggle holds it, so that keys reach the field.
    void prv_ReleaseFocus(wxWindow* toggle);

    wxBoxSizer* _sizer = nullptr;
    wxImage _background;
    // The background's first column stretched from x = 400 to the bar's width, made again when the width changes.
    wxBitmap _backgroundStrip;

    wxDECLARE_EVENT_TABLE();
};
