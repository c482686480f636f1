#pragma once
// What the test display shows in a rectangle of the screen, as the user would see it
// (windows lying over it included: read it on a display of its own, OwnDisplay.h).
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

namespace cdz::test {

inline wxImage CaptureScreen(const wxRect& rect) {
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}

}  // namespace cdz::test
