#pragma once

#include <wx/dialog.h>

namespace cdz::misc {

// Ends a dialog with its result, whether it runs modally or was shown modelessly
// (as tests show the program's dialogs).
inline void EndDialog(wxDialog* dialog, int result) {
    if (dialog->IsModal()) {
        dialog->EndModal(result);
    } else {
        dialog->SetReturnCode(result);
        dialog->Hide();
    }
}

}  // namespace cdz::misc
