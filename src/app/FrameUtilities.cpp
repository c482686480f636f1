#include "app/FrameUtilities.h"

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/intl.h>
#include <wx/tglbtn.h>
#include <wx/window.h>

void EnableUpdateUI(wxUpdateUIEvent& event, bool enable) {
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (window != nullptr && window->IsEnabled() == enable) {
        return;
    }
    event.Enable(enable);
}

void CheckUpdateUI(wxUpdateUIEvent& event, bool check) {
    if (wxDynamicCast(event.GetEventObject(), wxBitmapToggleButton) != nullptr) {
        return;
    }
    event.Check(check);
}

wxString ChopTextToWidth(wxDC& dc, const wxString& text, int maxWidth) {
    if (maxWidth >= dc.GetTextExtent(text).GetWidth()) {
        return text;
    }
    const wxString ellipsis = _("...");
    size_t fitted = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        if (dc.GetTextExtent(text.Left(i) + ellipsis).GetWidth() > maxWidth) {
            break;
        }
        fitted = i;
    }
    return text.Left(fitted) + ellipsis;
}
