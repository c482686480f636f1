#pragma once

#include "widgets/wxSkinButton.h"

// The panels' full-width button (132 by 18), with a highlighted look for a chosen state.
class myPropertiesButton : public wxSkinButton {
public:
    myPropertiesButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                       const wxPoint& pos = wxDefaultPosition, long style = 0, const wxString& name = "wxSkinButton");
    ~myPropertiesButton() override = default;

    // Switches the normal, pressed and over looks to the highlighted set; the disabled look stays.
    void SetHighlight(bool highlight);
    bool IsHighlighted() const { return _highlight; }

private:
    bool _highlight = false;
};
