#include "app/ModalDialogsOpen.h"

#include <wx/defs.h>

#include <algorithm>

int ModalDialogsOpen::Enter(wxDialog* dialog) {
    _open.push_back(dialog);
    return wxID_NONE;
}

void ModalDialogsOpen::Exit(wxDialog* dialog) {
    const auto at = std::find(_open.rbegin(), _open.rend(), dialog);
    if (at != _open.rend()) {
        _open.erase(std::next(at).base());
    }
}
