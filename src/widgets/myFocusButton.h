#pragma once

#include "widgets/wxSkinButton.h"

// A small button that hands the keys pressed on it straight to its parent.
class myFocusButton : public wxSkinButton {
public:
    myFocusButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                  const wxString& name = "wxSkinButton");
    ~myFocusButton() override = default;
    bool AcceptsFocus() const override { return true; }

protected:
    void OnKeyDown(wxKeyEvent& event);

    wxDECLARE_EVENT_TABLE();
};
