// The print, preview and PDF commands of the drill pages and the dot sheets' preview.
#include "app/DrillFrame.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "printing/DrillPanel.h"
#include "printing/DrillPrintout.h"
#include "printing/PrintHelpers.h"
#include "printing/PrintoutDotSheet.h"
#include "printing/ToolPrintDotSheet.h"
#include "tools/ToolSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "foundation/SetCountPosition.h"
#include "app/PanelMain.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include <memory>

namespace {

// Shows a preview of the two printouts in the program's preview frame; false when it cannot be made.
bool ShowPreview(DrillFrame* frame, wxPrintout* preview, wxPrintout* printing, wxPrintDialogData& data) {
    // The preview object takes ownership of both printouts, so callers must hand over two separate
    // heap objects and not delete them. The first is drawn on the screen, the second is used when
    // the user prints from the preview.
    auto printPreview = std::make_unique<wxPrintPreview>(preview, printing, &data);
    if (!printPreview->IsOk()) {
        // Dropping the failed preview also deletes both printouts, so the callers have nothing to
        // clean up on a false result.
        printPreview.reset();
        PromptService::Get().ShowMessage(
            _("There was a problem previewing.") + "\n" + _("Perhaps your current printer is not set correctly?"),
            _("Previewing"), wxOK);
        return false;
    }
    // Ownership passes on to the frame, which deletes the preview when it closes; hence the
    // release.
    auto* previewFrame = new wxPreviewFrame(printPreview.release(), frame, _("Drill Print Preview"), wxPoint(100, 100),
                                            wxSize(850, 700), wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame");
    previewFrame->Centre(wxBOTH);
    // This builds the frame's canvas and control bar, so it has to come before Show. The
    // application-modal setting keeps the other windows disabled until the preview is closed.
    previewFrame->InitializeWithModality(wxPreviewFrame_AppModal);
    previewFrame->Show();
    return true;
}

// The caller owns the returned printout: OnPrint keeps it in a unique_ptr, OnPrintPreview passes
// it on to the preview. The page may be null when there is no main panel.
DrillPrintout* NewDrillPrintout(DrillFrame* frame, DrillPanel* page) {
    auto* printout = new DrillPrintout(_("Cadenzia Drill"));
    printout->SetDrillPanel(page);
    printout->SetFrame(frame);
    return printout;
}

}  // namespace

// Prints with the main panel switched to the print layout and puts the former view mode back
// afterwards. Without a main panel the mode is taken to be the print layout already, so both
// switches are skipped.
void DrillFrame::OnPrint(wxCommandEvent&) {
    PanelMain* main = GetPanelMain();
    const int mode = main != nullptr ? main->GetViewMode() : cdz::kViewPrintLayout;
    if (main != nullptr && mode != cdz::kViewPrintLayout) main->SetViewMode(cdz::kViewPrintLayout);
    // The stored paper has to reach the dialog data before the printer is built, because wxPrinter
    // works on its own copy of that data.
    cdz::print::UsePaperOf(GlobalSettings::Instance()->GetPrintData(), _printDialogData.GetPrintData());
    const ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment);
    cdz::print::ProposePrintFile(_printDialogData.GetPrintData(),
                                 cdz::misc::GetUserDocumentsDir(true) +
                                     cdz::print::DrillOutputName(segment != nullptr ? segment->GetTitle() : wxString()) +
                                     ".pdf");
    wxPrinter printer(&_printDialogData);
    std::unique_ptr<DrillPrintout> printout(
        NewDrillPrintout(this, main != nullptr ? main->GetDrillPanel() : nullptr));
    // Print returns false both for a cancelled dialog and for an error, so the last error is asked
    // before a message is shown. The user's choices are copied back from the printer only after a
    // successful print.
    if (printer.Print(this, printout.get(), true)) {
        _printDialogData.SetPrintData(printer.GetPrintDialogData().GetPrintData());
        cdz::print::KeepChosenPaper(printer.GetPrintDialogData().GetPrintData(), false);
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        PromptService::Get().ShowMessage(
            _("There was a problem printing.") + "\n" + _("Perhaps your current printer is not set correctly"),
            cdz::print::ProductTitle(), wxOK);
    }
    // Success, cancel and error all come through here, so the user's view mode is restored in each
    // case.
    if (main != nullptr && mode != cdz::kViewPrintLayout) main->SetViewMode(mode);
}

void DrillFrame::OnPrintPreview(wxCommandEvent&) {
    cdz::print::UsePaperOf(GlobalSettings::Instance()->GetPrintData(), _printDialogData.GetPrintData());
    DrillPanel* page = GetPanelMain() != nullptr ? GetPanelMain()->GetDrillPanel() : nullptr;
    // Two printouts are made because the preview deletes each of them; passing one object twice
    // would delete it twice. The result can be ignored, since ShowPreview has already told the
    // user of a failure.
    ShowPreview(this, NewDrillPrintout(this, page), NewDrillPrintout(this, page), _printDialogData);
}

void DrillFrame::OnPreviewDotSheets(wxCommandEvent&) {
    // The range covers the whole show, from set 1 to the first count of the last set.
    PreviewDotSheets(SetCountPosition(1, 0, 0),
                     SetCountPosition(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 0, 0));
}

void DrillFrame::PreviewDotSheets(const SetCountPosition& start, const SetCountPosition& end) {
    // Dot sheets are portrait whatever the drill pages use; the stored setup stays as it is.
    // The printer chosen last comes along; the drill pages' range does not.
    wxPrintDialogData data(_printDialogData.GetPrintData());
    cdz::print::UsePaperOf(GlobalSettings::Instance()->GetPortraitPrintData(), data.GetPrintData());
    auto* preview = new PrintoutDotSheet(this, 12, _("Dot Sheet"));
    auto* printing = new PrintoutDotSheet(this, 12, _("Dot Sheet"));
    // Both printouts need the same range, or the paper would differ from what the preview showed.
    preview->SetRange(start, end);
    printing->SetRange(start, end);
    ShowPreview(this, preview, printing, data);
}

void DrillFrame::OnPrintToPdf(wxCommandEvent& event) {
    wxLogStatus("DrillFrame::OnPrintToPdf");
    // While the dot-sheet tool shows dot sheets in place of the drill page, those are what is written.
    if (_tools != nullptr && _tools->GetCurrentToolId() == cdz::kToolPrintDotSheet && _tools->GetActiveTool() != nullptr) {
        // A missing panel or one of another type gives null here, and the command goes on to write
        // the drill pages.
        if (auto* sheets = dynamic_cast<ToolPDSPanel*>(_tools->GetActiveTool()->GetPanel())) {
            sheets->OnButtonSavePdf(event);
            return;
        }
    }
    PrintToPdf(0, DrillSetListSingleton::GetInstance()->GetNumberOfPages());
}

// Pages are counted from 0 and pageEnd is not included: 3 to 5 writes the pages with index 3 and
// 4, and 0 to the page count writes them all. An invalid range, a cancelled file dialog or a path
// that cannot be written returns false before the view is changed.
bool DrillFrame::PrintToPdf(int pageStart, int pageEnd) {
    const int pages = DrillSetListSingleton::GetInstance()->GetNumberOfPages();
    // A drill without pages is refused here too, since 0 to 0 is an empty range.
    if (pageStart < 0 || pageEnd > pages || pageStart >= pageEnd) {
        wxLogError("DrillFrame::PrintToPdf Page range is invalid! pageStart=%d, pageEnd=%d, TotalPages=%d",
                   pageStart, pageEnd, pages);
        return false;
    }
    const ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment);
    const wxString proposed =
        cdz::print::DrillOutputName(segment != nullptr ? segment->GetTitle() : wxString()) + ".pdf";
    wxString path = cdz::print::ChoosePdfPath(this, proposed);
    if (path.empty()) {
        wxLogMessage("DrillFrame::PrintToPdf User cancelled printing");
        return false;
    }
    // The extension is settled before the check, so that the path tested is the very path written.
    path = cdz::print::WithPdfExtension(path);
    if (!cdz::print::CheckPdfWritable(this, path)) return false;
    // The frame is repainted at once, because the area the file dialog covered might otherwise
    // stay unpainted while the pages are written.
    Refresh(false);
    Update();
    PanelMain* main = GetPanelMain();
    const int mode = main != nullptr ? main->GetViewMode() : cdz::kViewPrintLayout;
    if (main != nullptr && mode != cdz::kViewPrintLayout) main->SetViewMode(cdz::kViewPrintLayout);
    DrillPanel* page = main != nullptr ? main->GetDrillPanel() : nullptr;
    if (page != nullptr) {
        // The progress total is the length of the range, 2 for pages 3 to 5, not the page count of
        // the drill. The lambda captures locals by reference, so it must not be kept beyond this
        // call.
        cdz::print::WritePdfWithProgress(
            this, path, pageEnd - pageStart,
            {_("Printing to PDF"), _("Do you really want to cancel PDF printing?"),
             "DrillFrame::OnPrintToPdf Printing to PDF aborted!", "DrillFrame::OnPrintToPdf completed"},
            [&](const std::function<bool(int)>& progress) {
                return cdz::print::WriteDrillPagesPdf(*page, pageStart, pageEnd, path,
                                                      GlobalSettings::Instance()->GetPrintData(), progress);
            });
    }
    if (main != nullptr && mode != cdz::kViewPrintLayout) main->SetViewMode(mode);
    return true;
}
