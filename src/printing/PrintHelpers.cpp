#include "printing/PrintHelpers.h"

#include "app/DrillFrame.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "sets/SetCountRange.h"
#include "timeline/PanelTimeline.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace cdz::print {

SetCountRange* TimelineRange() {
    DrillFrame* frame = GetDrillFrame();
    PanelTimeline* timeline = frame != nullptr ? frame->GetPanelTimeline() : nullptr;
    return timeline != nullptr ? &timeline->GetPlaybackRange() : nullptr;
}

void SetRangeOrdered(bool ordered) {
    if (SetCountRange* range = TimelineRange()) range->SetUnordered(!ordered);
}

wxString ProductTitle() { return _("Cadenzia - Drill Design for the Marching Arts"); }

wxString WithPdfExtension(const wxString& path) {
    return wxFileName(path).GetExt() == "pdf" ? path : path + ".pdf";
}

wxString ChoosePdfPath(wxWindow* parent, const wxString& proposedName) {
    return PromptService::Get().ChooseFile(parent, _("Save To PDF"), cdz::misc::GetDrillsDir(true), proposedName,
                                           _("PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*"),
                                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

bool CheckPdfWritable(wxWindow* parent, const wxString& path) {
    if (wxFileExists(path) && !wxFileName::IsFileWritable(path)) {
        PromptService::Get().ShowMessage(
            _("A PDF with that name already exists and cannot be written to (may be open) Aborting."),
            ProductTitle(), wxOK, parent);
        return false;
    }
    return true;
}

}  // namespace cdz::print
