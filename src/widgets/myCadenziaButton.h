#pragma once

#include "widgets/wxSkinButton.h"

// The wizard's large button, drawn at its pictures' natural size: the over picture
// while the mouse is on it, else the normal or (disabled) the disabled one.
class myCadenziaButton : public wxSkinButton {
public:
    myCadenziaButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxString& name = "wxSkinButton");
    ~myCadenziaButton() override = default;

    bool IsMouseOverFlag() const { return _mouseOver; }

protected:
    void OnPaint(wxPaintEvent& event);
    void OnMouseEnter(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);

private:
    bool _mouseOver = false;

    wxDECLARE_EVENT_TABLE();
};
