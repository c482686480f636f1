/*
 * Runs a picture button that paints itself in place of the base's paint handler. The enter and
 * leave handlers keep _mouseOver, and OnPaint reads that flag and the enabled state to pick a
 * picture, then centres the label over it. The set holds no pressed picture, so none is given to
 * the base.
 */
#include "widgets/myCadenziaButton.h"

#include "view/InterfaceBitmaps.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(myCadenziaButton, wxSkinButton)
    EVT_ENTER_WINDOW(myCadenziaButton::OnMouseEnter)
    EVT_LEAVE_WINDOW(myCadenziaButton::OnMouseLeave)
wxEND_EVENT_TABLE()

myCadenziaButton::myCadenziaButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                   const wxSize& size, long style, const wxString& name)
    : wxSkinButton(parent, id, label, pos, size, style, name) {
    const wxImage* images = InterfaceBitmaps::Instance()->wizardButtonImages;  // static, disabled, over
    SetNormalState(images[0]);
    SetOverState(images[2]);
    SetDisabledState(images[1]);
    SetScaleFill(false);
    SetMinSize(wxSize(32, 32));
    // Painting is the button's own: the base's look follows a pressed state this button does not show.
    Unbind(wxEVT_PAINT, &wxSkinWindow::OnPaint, this);
    Bind(wxEVT_PAINT, &myCadenziaButton::OnPaint, this);
}

void myCadenziaButton::OnPaint(wxPaintEvent&) {
    // A paint handler has to create its wxPaintDC even when nothing gets drawn, or the system may
    // keep asking for a repaint.
    wxPaintDC dc(this);
    // The first usable picture wins: an enabled button without a normal picture falls through to
    // the disabled one, and with no usable picture only the label is drawn.
    const wxImage* image = nullptr;
    if (_mouseOver && GetStateImage(kOver).IsOk()) {
        image = &GetStateImage(kOver);
    } else if (IsEnabled() && GetStateImage(kNormal).IsOk()) {
        image = &GetStateImage(kNormal);
    } else if (GetStateImage(kDisabled).IsOk()) {
        image = &GetStateImage(kDisabled);
    }
    if (image != nullptr) {
        dc.DrawBitmap(wxBitmap(*image), 0, 0, true);
    }
    const wxString label = GetLabel();
    if (!label.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(GetForegroundColour());
        wxCoord w = 0, h = 0;
        dc.GetMultiLineTextExtent(label, &w, &h);
        // A label 40 wide in a client area 100 wide starts at x = 30.
        dc.DrawText(label, (GetClientSize().x - w) / 2, (GetClientSize().y - h) / 2);
    }
}

void myCadenziaButton::OnMouseEnter(wxMouseEvent& event) {
    _mouseOver = true;
    if (GetStateImage(kOver).IsOk()) {
        Refresh(false);
    }
    event.Skip();
}

void myCadenziaButton::OnMouseLeave(wxMouseEvent& event) {
    _mouseOver = false;
    // ReleaseMouse may only be called by the window that holds the capture, hence the test.
    if (HasCapture()) {
        ReleaseMouse();
    }
    Refresh(false);
    event.Skip();
}
