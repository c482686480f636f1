/*
 * Tracks the running modal dialogs from the toolkit's enter and exit calls and cancels them on
 * request.
 */
#include "app/ModalDialogsOpen.h"

#include <wx/defs.h>
#include <wx/dialog.h>

#include <algorithm>

int ModalDialogsOpen::Enter(wxDialog* dialog) {
    _open.push_back(dialog);
    // This value lets the dialog run as usual; another would be returned in its place.
    return wxID_NONE;
}

void ModalDialogsOpen::Exit(wxDialog* dialog) {
    const auto at = std::find(_open.rbegin(), _open.rend(), dialog);
    if (at != _open.rend()) {
        // base() points one past a reverse iterator's element, so the step forward lands on the
        // dialog itself.
        _open.erase(std::next(at).base());
    }
}

bool ModalDialogsOpen::CancelAllBut(const std::function<bool(const wxDialog*)>& kept) {
    bool clear = true;
    // Walks a copy, so a change to _open cannot upset the loop.
    for (wxDialog* dialog : std::vector<wxDialog*>(_open)) {
        if (kept(dialog)) {
            continue;
        }
        clear = false;
        if (dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
        }
    }
    return clear;
}
