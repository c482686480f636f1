/*
 * Paints the wizard's strip picture so that it lines up with the parent: a window at (30, 40)
 * shows the strip from its pixel (30, 40) on.
 */
#include "widgets/mySkinScrolledWindow.h"

#include "view/InterfaceBitmaps.h"

#include <wx/dcclient.h>

mySkinScrolledWindow::mySkinScrolledWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style, const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name) {}

void mySkinScrolledWindow::RedrawBackground() {
    wxClientDC dc(this);
    const wxPoint at = GetPosition();
    dc.DrawBitmap(InterfaceBitmaps::Instance()->WizardStrip(), -at.x, -at.y, false);
}
