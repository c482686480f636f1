/*
 * Carries paper, margins and file names between the print dialogs, the global settings and the
 * frame's page setup, and adds small lookups that the printing code shares. A paper chosen in a
 * dialog goes into the settings first, and the frame's page setup is then rebuilt from them. Parts
 * of the frame are looked up at each call, and a missing one gives null or no action.
 * KeepUsersPlace saves set, count and selection when built and restores them when destroyed, so it
 * must outlive the drawing it guards. WritePdfWithProgress runs the caller's writer and turns its
 * result into a status line or a message.
 */
#include "printing/PrintHelpers.h"

#include "view/FrameAccess.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "view/PromptOver.h"
#include "printing/DrillPrintout.h"
#include "forms/FormPod.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/SetCountRange.h"
#include "view/MainView.h"
#include "timeline/PanelTimeline.h"

#include <wx/cmndata.h>
#include <wx/filesys.h>
#include <wx/gtk/print.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/progdlg.h>

#include <map>

#include <dlfcn.h>
#include <utility>

namespace cdz::print {

// Id and size are copied together, because a custom paper (wxPAPER_NONE) is described by its size
// alone.
void UsePaperOf(const wxPrintData& setup, wxPrintData& target) {
    target.SetOrientation(setup.GetOrientation());
    target.SetPaperId(setup.GetPaperId());
    target.SetPaperSize(setup.GetPaperSize());
}

void KeepChosenPaper(const wxPrintData& chosen, bool keepOrientation) {
    wxPrintData paper(chosen);
    // The toolkit's dialogs change the paper's id but leave its size as it was before.
    const wxSize tenths =
        wxThePrintPaperDatabase != nullptr ? wxThePrintPaperDatabase->GetSize(paper.GetPaperId()) : wxSize();
    // The database gives tenths of a millimetre and the print data takes whole ones, so 5 is added
    // to round: Letter at 2159 x 2794 becomes 216 x 279. A custom paper or an id the database
    // doesn't know keeps the size it came with.
    if (paper.GetPaperId() != wxPAPER_NONE && tenths.x > 0 && tenths.y > 0) {
        paper.SetPaperSize(wxSize((tenths.x + 5) / 10, (tenths.y + 5) / 10));
    }
    // Has to come before SyncPageSetup, which reads the settings and not this local copy.
    GlobalSettings::Instance()->SetPrintData(paper, keepOrientation);
    FrameAccess* frame = FrameAccess::Get();
    if (frame != nullptr && frame->GetPageSetupData() != nullptr) SyncPageSetup(*frame->GetPageSetupData());
}

void SyncPageSetup(wxPageSetupDialogData& setup) {
    const GlobalSettings* settings = GlobalSettings::Instance();
    const wxPrintData data = settings->GetPrintData();
    setup.SetPrintData(data);
    // SetPrintData works the paper size out from the id, which a custom paper doesn't have. Its
    // size is therefore set by hand, and after that call so that it isn't overwritten.
    if (data.GetPaperId() == wxPAPER_NONE) setup.SetPaperSize(data.GetPaperSize());
    setup.SetMarginTopLeft(settings->GetPrintMarginTopLeft());
    setup.SetMarginBottomRight(settings->GetPrintMarginBottomRight());
}

SetCountRange* TimelineRange() {
    FrameAccess* frame = FrameAccess::Get();
    PanelTimeline* timeline = frame != nullptr ? frame->GetPanelTimeline() : nullptr;
    return timeline != nullptr ? &timeline->GetPlaybackRange() : nullptr;
}

void SetRangeOrdered(bool ordered) {
    if (SetCountRange* range = TimelineRange()) range->SetUnordered(!ordered);
}

wxString ProductTitle() { return _("Cadenzia - Drill Design for the Marching Arts"); }

// The test is case-sensitive: "show.pdf" stays, while "show.PDF" becomes "show.PDF.pdf".
wxString WithPdfExtension(const wxString& path) {
    return wxFileName(path).GetExt() == "pdf" ? path : path + ".pdf";
}

wxString DrillOutputName(const wxString& segmentTitle) {
    wxString name = segmentTitle;
    // Trimmed before the empty test, so a title of blanks also falls back to "Drill".
    name.Trim(true).Trim(false);
    name.Replace("/", "-");
    return name.empty() ? _("Drill") : name;
}

void ProposePrintFile(wxPrintData& data, const wxString& path) {
    data.SetFilename(path);
    data.ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    // The toolkit hands GTK no file name: the dialog's file printer reads its settings' "output-uri".
    using Get = const char* (*)(void*, const char*);
    using Set = void (*)(void*, const char*, const char*);
    static const auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_print_settings_get"));
    static const auto set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
    if (native == nullptr || native->GetPrintConfig() == nullptr || get == nullptr || set == nullptr) return;
    const wxString uri = wxFileSystem::FileNameToURL(wxFileName(path));
    // A file chosen in another folder is the user's: it stays.
    const char* held = get(native->GetPrintConfig(), "output-uri");
    // Only what stands before the last slash is compared: with a/x.pdf held, a proposed a/y.pdf
    // replaces it, but b/y.pdf doesn't.
    if (held != nullptr && *held != '\0' && wxString::FromUTF8(held).BeforeLast('/') != uri.BeforeLast('/')) return;
    set(native->GetPrintConfig(), "output-uri", uri.utf8_str());
}

wxString ChoosePdfPath(wxWindow* parent, const wxString& proposedName) {
    return PromptOver(parent)->ChooseFile(_("Save To PDF"), cdz::misc::GetDrillsDir(true), proposedName,
                                          _("PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*"),
                                          wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

bool CheckPdfWritable(wxWindow* parent, const wxString& path) {
    if (wxFileExists(path) && !wxFileName::IsFileWritable(path)) {
        PromptOver(parent)->ShowMessage(
            _("A PDF with that name already exists and cannot be written to (may be open) Aborting."), ProductTitle(),
            wxOK);
        return false;
    }
    return true;
}

DrillPanel* PagePanel() {
    FrameAccess* frame = FrameAccess::Get();
    MainView* main = frame != nullptr ? frame->GetMainView() : nullptr;
    return main != nullptr ? main->GetDrillPanel() : nullptr;
}

void RefreshFrameViews() {
    if (FrameAccess* frame = FrameAccess::Get()) frame->RefreshViews();
}

wxString ChineseFaceName() {
    // The search runs on the first call and its result is kept for the life of the process, so a
    // font installed later isn't picked up. Without any candidate the first name is returned all
    // the same.
    static const wxString face = [] {
        const char* const candidates[] = {"STSongStd-Light-Acro", "Noto Serif CJK SC", "Noto Sans CJK SC",
                                          "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "AR PL UMing CN"};
        for (const char* name : candidates) {
            if (wxFontEnumerator::IsValidFacename(name)) return wxString(name);
        }
        return wxString("STSongStd-Light-Acro");
    }();
    return face;
}

wxFont ChineseFont(double points) { return wxFont(wxFontInfo(points).FaceName(ChineseFaceName())); }

KeepUsersPlace::KeepUsersPlace() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    _set = sets->GetCurrentSet();
    _count = sets->GetCurrentCount();
    const FormPod& selected = sets->GetFormSelection();
    for (int i = 0; i < selected.GetFormCount(); ++i) {
        // Shared ownership keeps the forms alive after the selection has let them go.
        if (std::shared_ptr<Form> form = selected.GetFormAt(i)) _forms.push_back(std::move(form));
    }
    _rotate = sets->GetRotateHandle();
    _expand = sets->GetExpandHandle();
}

KeepUsersPlace::~KeepUsersPlace() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // The place is restored before the forms are added, since a move afterwards would drop them
    // again.
    if (sets->GetCurrentSet() != _set || sets->GetCurrentCount() != _count) {
        sets->SetCurrentSetAndCount(_set, _count);
    }
    if (_forms.empty()) return;
    // Every move to a page let the forms go; they are selected again as they were.
    for (const std::shared_ptr<Form>& form : _forms) sets->GetFormSelection().AddForm(form);
    sets->SetSelectedFormsEditMode();
    // Written after the edit mode is set, so the saved handles win over whatever that call leaves
    // in them.
    sets->GetRotateHandle() = _rotate;
    sets->GetExpandHandle() = _expand;
}

PdfExport WritePdfWithProgress(wxWindow* parent, const wxString& path, int pageCount, const PdfProgressTexts& texts,
                               const std::function<PdfExport(const std::function<bool(int)>&)>& write) {
    wxProgressDialog progress(ProductTitle(), texts.message, pageCount, nullptr, wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
    const PdfExport result = write([&](int done) {
        // An auto-hiding dialog closes once it reaches its maximum, so the value is kept one
        // behind: for 10 pages the last call passes 9. Update returns false after Cancel was
        // pressed.
        if (progress.Update(done - 1, wxEmptyString)) return true;
        if (PromptService::Get().ShowMessage(texts.stopQuestion, ProductTitle(), wxYES_NO | wxICON_QUESTION) == wxYES) {
            return false;
        }
        // Clears the cancelled state; without it the following Update calls would fail too and the
        // question would return at each page.
        progress.Resume();
        return true;
    });
    if (result.stopped) {
        wxLogStatus(texts.stoppedLog);
    } else if (result.written) {
        wxLogStatus(texts.completedLog);
    } else {
        PromptOver(parent)->ShowMessage(_("The PDF could not be saved to ") + path + "\n" + result.error,
                                        ProductTitle(), wxOK | wxICON_ERROR);
    }
    return result;
}

}  // namespace cdz::print
