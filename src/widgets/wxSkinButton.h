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

protected:
    void prv_OnClick() override;
};
