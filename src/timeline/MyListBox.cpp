/*
 * Closes the parent window when the list loses the focus and passes an armed selection to the
 * PanelTimeline above it.
 */
#include "timeline/MyListBox.h"

#include "timeline/PanelTimeline.h"

#include <wx/log.h>

MyListBox::MyListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxListBox(parent, id, pos, size, 0, nullptr, 0, wxDefaultValidator, name) {
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // The flag is used up by the first loss, so the next one closes the window.
        if (_ignoreFocusLoss) {
            _ignoreFocusLoss = false;
        } else if (GetParent() != nullptr) {
            GetParent()->Close(false);
        }
        event.Skip();
    });
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
        if (!_armed) {
            return;
        }
        wxLogMessage("MyListBox Selection changed: %d", event.GetSelection());
        wxWindow* frame = GetParent();
        // The panel is two steps up, as the parent of the list's frame; under another owner the
        // choice has no effect.
        if (auto* panel = dynamic_cast<PanelTimeline*>(frame != nullptr ? frame->GetParent() : nullptr)) {
            panel->OnListBoxFocus(event);
        }
    });
}
