#include "dialogs/DialogExport.h"

#include "app/DrillFrame.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

DialogExport::DialogExport(DrillFrame* parent, int /*id*/, const wxString& /*title*/, const wxPoint& /*position*/,
                           const wxSize& /*size*/, long /*style*/)
    : _parent(parent) {}

int DialogExport::ShowModal() {
    wxString path = PromptService::Get().ChooseFile(
        _parent, _("Save Archive As"), cdz::misc::GetDrillsDir(true), wxEmptyString,
        _("Cadenzia Files(*.Cadenzia)|*.Cadenzia|All Files (*.*)|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty()) {
        return wxID_CANCEL;
    }
    if (wxFileName(path).GetExt() != "Cadenzia") {
        path += ".Cadenzia";
    }
    if (!_parent->ExportShow(path)) {
        PromptService::Get().ShowMessage(wxString(_("The archive could not be written to the file ")) + path,
                                         _("Cadenzia Error"), wxOK | wxICON_ERROR | wxCENTRE, _parent);
        return wxID_CANCEL;
    }
    PromptService::Get().ShowMessage(
        wxString(_("Exporting to file ")) + wxFileName(path).GetFullName() + _(" has been completed successfully!"),
        _("Export Complete"), wxOK, _parent);
    return wxID_OK;
}
