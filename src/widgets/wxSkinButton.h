#pragma once

#include "widgets/wxSkinWindow.h"

// A skinned push button: a click raises wxEVT_BUTTON with the button's id; the
// label is drawn centred over the images.
class wxSkinButton : public wxSkinWindow {
public:
    wxSkinButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                 const wxString& name = "wxSkinButton");
    ~wxSkinButton() override = default;

    // A new label widens the button when its text would not fit (a longer translation).
    void SetLabel(const wxString& label) override;

protected:
    void prv_OnClick() override;
    // Grows the minimum and current width to hold the label in the button's font, with a
    // margin on either side; a button that already holds it keeps its size.
    void prv_FitLabel();
};
