#pragma once

#include <wx/tglbtn.h>

// A picture button with two states, each with its own normal, hover and pressed
// pictures. A click flips the state (and the pictures) before the panel hears the
// wxEVT_TOGGLEBUTTON; the native toggle state is not used.
class myToggleButton2State : public wxBitmapToggleButton {
public:
    myToggleButton2State(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                         const wxValidator& validator = wxDefaultValidator, const wxString& name = "check");
    ~myToggleButton2State() override = default;

    // Loads name + "_off.gif", "_over.gif" and "_click.gif" for each state and shows the false state.
    void LoadBitmaps(const wxString& trueName, const wxString& falseName);
    // Stores the state and shows its pictures.
    void SetValue(bool state) override;
    bool GetState() const { return _state; }
    // Normal, hover, pressed of a state.
    const wxBitmap& GetStateBitmap(bool state, int look) const { return _bitmaps[state ? 1 : 0][look]; }

protected:
    void OnToggle(wxCommandEvent& event);

private:
    wxBitmap _bitmaps[2][3];  // [false, true][normal, hover, pressed]
    bool _state = false;

    wxDECLARE_EVENT_TABLE();
};
