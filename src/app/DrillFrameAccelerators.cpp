// The keys that have no menu item, and the wizard the frame closes on its way out.
#include "app/DrillFrame.h"
#include "view/CommandIds.h"

#include <wx/accel.h>
#include <wx/dialog.h>
#include <wx/log.h>

void DrillFrame::CreateAcceleratorTable() {
    wxLogStatus("DrillFrame::CreateAcceleratorTable");
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, '=', cdz::kCmdZoomInSmall},
        {wxACCEL_CTRL, '+', cdz::kCmdZoomInSmall},
        {wxACCEL_CTRL, '-', cdz::kCmdZoomOutSmall},
        {wxACCEL_CTRL, '_', cdz::kCmdZoomOutSmall},
        {wxACCEL_CTRL, WXK_NUMPAD_ADD, cdz::kCmdZoomInSmall},
        {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, cdz::kCmdZoomOutSmall},
        {wxACCEL_CTRL, '0', cdz::kCmdZoomInLarge},
        {wxACCEL_CTRL, ')', cdz::kCmdZoomInLarge},
        {wxACCEL_CTRL, '9', cdz::kCmdZoomOutLarge},
        {wxACCEL_CTRL, '(', cdz::kCmdZoomOutLarge},
        {wxACCEL_CTRL, WXK_NUMPAD0, cdz::kCmdZoomInLarge},
        {wxACCEL_CTRL, WXK_NUMPAD9, cdz::kCmdZoomOutLarge},
        {wxACCEL_CTRL, WXK_SPACE, cdz::kCmdTogglePlayback},
        {wxACCEL_CTRL, WXK_TAB, cdz::kCmdSwitchToolMode},
        {wxACCEL_NORMAL, WXK_F5, cdz::kCmdCameraPresetFirst},
        {wxACCEL_NORMAL, WXK_F6, cdz::kCmdCameraPresetFirst + 1},
        {wxACCEL_NORMAL, WXK_F7, cdz::kCmdCameraPresetFirst + 2},
        {wxACCEL_NORMAL, WXK_F8, cdz::kCmdCameraPresetFirst + 3},
        {wxACCEL_NORMAL, WXK_F9, cdz::kCmdCameraPresetFirst + 4},
        {wxACCEL_NORMAL, WXK_F10, cdz::kCmdCameraPresetFirst + 5},
        {wxACCEL_NORMAL, WXK_F11, cdz::kCmdCameraPresetFirst + 6},
        {wxACCEL_NORMAL, WXK_F12, cdz::kCmdCameraPresetFirst + 7},
        {wxACCEL_CTRL, WXK_RIGHT, cdz::kCmdStepCountForward},
        {wxACCEL_CTRL, WXK_LEFT, cdz::kCmdStepCountBack},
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
