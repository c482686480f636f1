/*
 * Adds the transparent flag to whatever style the caller passes, then resizes a copy of the font
 * and sets it back, since changing the copy alone would not reach the window.
 */
#include "tools/myStaticText.h"

myStaticText::myStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : wxStaticText(parent, id, label, pos, size, style | wxTRANSPARENT_WINDOW, name) {
    wxFont font = GetFont();
    font.SetPixelSize(wxSize(0, 10));
    SetFont(font);
    SetForegroundColour(*wxBLACK);
}
