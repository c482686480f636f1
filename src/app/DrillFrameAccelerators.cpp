// The keys that have no menu item, and the wizard the frame closes on its way out.
#include "app/DrillFrame.h"

#include <wx/accel.h>
#include <wx/dialog.h>
#include <wx/log.h>

void DrillFrame::CreateAcceleratorTable() {
    wxLogStatus("DrillFrame::CreateAcceleratorTable");
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, '=', 1022},
        {wxACCEL_CTRL, '+', 1022},
        {wxACCEL_CTRL, '-', 1025},
        {wxACCEL_CTRL, '_', 1025},
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, 1022},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, 1025},
        {wxACCEL_CTRL, '0', 1020},
        {wxACCEL_CTRL, ')', 1020},
        {wxACCEL_CTRL, '9', 1023},
        {wxACCEL_CTRL, '(', 1023},
        {wxACCEL_CTRL, WXK_NUMPAD0, 1020},
        {wxACCEL_CTRL, WXK_NUMPAD9, 1023},
        {wxACCEL_CTRL, WXK_SPACE, 1030},
        {wxACCEL_CTRL, WXK_TAB, 1031},
        {wxACCEL_NORMAL, WXK_F5, 70},
        {wxACCEL_NORMAL, WXK_F6, 71},
        {wxACCEL_NORMAL, WXK_F7, 72},
        {wxACCEL_NORMAL, WXK_F8, 73},
        {wxACCEL_NORMAL, WXK_F9, 74},
        {wxACCEL_NORMAL, WXK_F10, 75},
        {wxACCEL_NORMAL, WXK_F11, 76},
        {wxACCEL_NORMAL, WXK_F12, 77},
        {wxACCEL_CTRL, WXK_RIGHT, 1026},
        {wxACCEL_CTRL, WXK_LEFT, 1027},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(entries)), entries));
}

void DrillFrame::CloseWizard() {
    if (_wizard != nullptr && _wizard->IsShown()) {
        wxLogDebug("Closing the wizard externally.");
        // A modal wizard ends its own loop; the command that runs it then lets it go.
        auto* dialog = dynamic_cast<wxDialog*>(_wizard);
        if (dialog != nullptr && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
        } else {
            _wizard->Destroy();
        }
        _wizard = nullptr;
        return;
    }
    wxLogDebug("Wizard is not open or already destroyed.");
}
