/*
 * Runs the print-layout page's tool and its side panel, which choose the pages to print and adjust
 * how they look. The tool sets up the timeline's range on construction. The panel turns that range
 * into 1-based page numbers in UpdateToolDisplay, and the print, preview and PDF handlers use the
 * numbers stored there. Changes to a page's view are recorded for undo before they are made, while
 * colours, performer colouring and outline thickness go straight to shared settings with no undo
 * step here. Handlers reach the drill page, the frame and the timeline through lookups that may
 * give null, so they test the result before using it.
 */
#include "printing/ToolPrintMode.h"

#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "view/PromptOver.h"
#include "printing/DrillPanel.h"
#include "printing/PrintHelpers.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/SetCountRange.h"
#include "sets/Subset.h"
#include "view/MainView.h"
#include "tools/ToolSingleton.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinSliderHorz.h"
#include "widgets/myStaticText.h"
#include "widgets/wxSkinCheckBox.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UASubsetChange.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"
#include "foundation/Ids.h"

#include <wx/clrpicker.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

namespace {

// The order matches the pickers and their captions in the panel: yardline, major grid, minor grid,
// field numbers. The colour handlers repeat these ids as literals, so a change here has to be made
// there too.
constexpr int kColourIds[4] = {411, 412, 413, 425};

// Records the current page for undo, so that a change of its view can be taken back.
void RecordCurrentPage() {
    // Callers run this ahead of their change, so that the action is built while the subset still
    // has its old view. When there is no current subset nothing is recorded.
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subsetIndex = 0;
    const int set = sets->GetCurrentSet(&subsetIndex);
    if (Subset* subset = sets->GetSubset(set, subsetIndex)) {
        UndoSingleton::Instance()->AddAction(new UASubsetChange(subset, set, subsetIndex));
    }
}

// The result can be null, and the callers check for that before they touch a page.
DrillSet* CurrentSet() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    return sets->GetDrillSetAt(sets->GetCurrentSet());
}

}  // namespace

// With keepRange true the range the user had chosen survives a switch of tools. Otherwise it is
// reset to run from set 1 to the last set; with 40 sets that is (1, 0, 0) to (40, 0, 0).
ToolPrintMode::ToolPrintMode(bool keepRange) {
    if (SetCountRange* range = cdz::print::TimelineRange()) {
        range->SetKeepCounts(true);
        if (!keepRange) {
            range->SetStart(SetCountPosition(1, 0, 0));
            range->SetEnd(SetCountPosition(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 0, 0));
        }
        range->SetUnordered(false);
    }
    // Runs after the range has its new limits, so the timeline is redrawn with them.
    DrillSetListSingleton::GetInstance()->RefreshTimeline();
}

// Puts the range back to unordered, undoing the constructor's setting. The start and end stay as
// they are, which is what lets a later tool built with keepRange pick them up.
ToolPrintMode::~ToolPrintMode() {
    if (SetCountRange* range = cdz::print::TimelineRange()) {
        range->SetKeepCounts(true);
        range->SetUnordered(true);
    }
}

// The panel's constructor has already filled the controls once; the update here comes after the
// panel knows its tool and _panel is set.
ToolPanel* ToolPrintMode::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolPMPanel(parent);
    panel->SetPrintModeTool(this);
    panel->SetTool(this);
    _panel = panel;
    UpdateToolDisplay();
    return panel;
}

void ToolPrintMode::UpdateToolDisplay() {
    // _panel stays null until CreatePanel has run, so an earlier update request does nothing.
    if (_panel != nullptr) _panel->UpdateToolDisplay();
}

// Buttons with an id of their own are routed by this table. The controls created with wxID_ANY
// have no fixed id to match and are bound one by one at the end of the constructor.
wxBEGIN_EVENT_TABLE(ToolPMPanel, ToolPanel)
    EVT_BUTTON(ToolPMPanel::ID_FIT_TO_PAGE, ToolPMPanel::OnButtonFitToPage)
    EVT_BUTTON(ToolPMPanel::ID_SET_ALL_VIEWS, ToolPMPanel::OnButtonSetAllPageViews)
    EVT_BUTTON(ToolPMPanel::ID_TEXT_BOX_TOOL, ToolPMPanel::OnButtonTextBoxTool)
    EVT_BUTTON(ToolPMPanel::ID_ARROW_TOOL, ToolPMPanel::OnButtonArrowTool)
    EVT_BUTTON(ToolPMPanel::ID_DOT_SHEET_TOOL, ToolPMPanel::OnButtonDotSheetTool)
wxEND_EVENT_TABLE()

ToolPMPanel::ToolPMPanel(wxWindow* parent) : ToolPanel(parent, true), _gui(Gui::Instance()) {
    // The three sections have to exist before their sizers are fetched, and indices 0, 1 and 2
    // follow the order of creation.
    CreateSection0(_("Tools"));
    CreateSection1(_("Print"));
    CreateSection2(_("Modify"));
    wxSizer* tools = GetSectionSizer(0);
    wxSizer* print = GetSectionSizer(1);
    wxSizer* modify = GetSectionSizer(2);
    const auto centred = wxALIGN_CENTER_HORIZONTAL | wxALL;
    tools->Add(new myPropertiesButton(this, ID_FIT_TO_PAGE, _("Fit to Page")), 0, wxALL, 5);
    tools->Add(new myPropertiesButton(this, ID_SET_ALL_VIEWS, _("Set All Page Views")), 0, wxALL, 5);
    _lock = new mySkinCheckBox(this, wxID_ANY, _("Lock Page View"));
    tools->Add(_lock, 0, centred, 5);
    _copyView = new myPropertiesButton(this, wxID_ANY, _("Copy View"));
    tools->Add(_copyView, 0, centred, 5);
    _pasteView = new myPropertiesButton(this, wxID_ANY, _("Paste View"));
    // There is nothing to paste until OnButtonCopyView has run, and that handler enables the
    // button.
    _pasteView->Disable();
    tools->Add(_pasteView, 0, centred, 5);
    tools->Add(new myPropertiesButton(this, ID_TEXT_BOX_TOOL, _("Text Box Tool")), 0, wxALL, 5);
    tools->Add(new myPropertiesButton(this, ID_ARROW_TOOL, _("Arrow Tool")), 0, wxALL, 5);
    tools->Add(new myPropertiesButton(this, ID_DOT_SHEET_TOOL, _("Dot Sheet Tool")), 0, wxALL, 5);

    print->Add(new myStaticText(this, wxID_ANY, _("Print Pages:")), 0, wxALL, 5);
    auto* instructions = new myStaticText(this, wxID_ANY,
                                          "*" + _("Use the Multi-Range") + "\n" + _("Sliders in the timeline to") +
                                              "\n" + _("choose a starting") + "\n" + _("and ending set"),
                                          wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    instructions->Wrap(125);
    instructions->SetFont(instructions->GetFont().Bold());
    print->Add(instructions, 0, centred, 5);
    print->Add(new myStaticText(this, wxID_ANY, _("Begin Set:")), 0, wxALL, 5);
    _beginText = new myStaticText(this, wxID_ANY, _("Set - Subset"));
    print->Add(_beginText, 0, centred, 5);
    print->Add(new myStaticText(this, wxID_ANY, _("End Set:")), 0, wxALL, 5);
    _endText = new myStaticText(this, wxID_ANY, _("Set - Subset"));
    print->Add(_endText, 0, centred, 5);
    print->Add(new myStaticText(this, wxID_ANY, _("Page Range:")), 0, wxALL, 5);
    // Read-only because the text is derived from the timeline's range; typing here could not move
    // the range.
    _pageRange = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                                 wxDefaultValidator, "text");
    print->Add(_pageRange, 0, centred, 5);
    _print = new myPropertiesButtonHalf(this, wxID_ANY, _("Print"));
    _savePdf = new myPropertiesButtonHalf(this, wxID_ANY, _("Save PDF"));
    _preview = new myPropertiesButtonHalf(this, wxID_ANY, _("Preview"));
    for (wxWindow* button : {_print, _savePdf, _preview}) print->Add(button, 0, centred, 5);

    const wxString captions[4] = {_("Yardline Color:"), _("Major Grid Color:"), _("Minor Grid Color:"),
                                  _("Field Numbers Color:")};
    for (int i = 0; i < 4; ++i) {
        modify->Add(new myStaticText(this, wxID_ANY, captions[i]), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
        // Black is only a starting value; UpdateToolDisplay replaces it with the colour in use.
        _pickers[i] = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK, wxDefaultPosition, wxDefaultSize, 0,
                                             wxDefaultValidator, "colourpicker");
        modify->Add(_pickers[i], 0, centred, 5);
    }
    _resetColours = new myPropertiesButton(this, wxID_ANY, _("Reset Colors"));
    modify->Add(_resetColours, 0, centred, 5);
    modify->Add(new myStaticText(this, wxID_ANY, _("Make Performers Black:")), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    _colourAll = new mySkinCheckBox(this, wxID_ANY, _("Color All"));
    modify->Add(_colourAll, 0, centred, 5);
    modify->Add(new myStaticText(this, wxID_ANY, _("Outline Thickness:")), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    _slider = new mySkinSliderHorz(this, wxID_ANY, 11, 15, wxDefaultPosition, wxSize(132, -1), 0, "slider");
    modify->Add(_slider, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 5);
    AddSectionsToSizer();
    // Needs every control above to exist, since it uses them without null checks. It also runs
    // before the handlers below are bound, so filling in the values cannot trigger them.
    UpdateToolDisplay();

    _copyView->Bind(wxEVT_BUTTON, &ToolPMPanel::OnButtonCopyView, this);
    _pasteView->Bind(wxEVT_BUTTON, &ToolPMPanel::OnButtonPasteView, this);
    _print->Bind(wxEVT_BUTTON, &ToolPMPanel::OnButtonPrint, this);
    _savePdf->Bind(wxEVT_BUTTON, &ToolPMPanel::OnButtonPrintPdf, this);
    _preview->Bind(wxEVT_BUTTON, &ToolPMPanel::OnButtonPreview, this);
    _resetColours->Bind(wxEVT_BUTTON, &ToolPMPanel::OnButtonResetColors, this);
    // The handler is bound to the inner check box, the control that sends the event, and not to
    // the skinned wrapper around it.
    _lock->GetCheckBox()->Bind(wxEVT_CHECKBOX, &ToolPMPanel::OnCheckLockPageView, this);
    _colourAll->GetCheckBox()->Bind(wxEVT_CHECKBOX, &ToolPMPanel::OnCheckColorAll, this);
    _pickers[0]->Bind(wxEVT_COLOURPICKER_CHANGED, &ToolPMPanel::OnColourYardline, this);
    _pickers[1]->Bind(wxEVT_COLOURPICKER_CHANGED, &ToolPMPanel::OnColourMajorGrid, this);
    _pickers[2]->Bind(wxEVT_COLOURPICKER_CHANGED, &ToolPMPanel::OnColourMinorGrid, this);
    _pickers[3]->Bind(wxEVT_COLOURPICKER_CHANGED, &ToolPMPanel::OnColourFieldNumbers, this);
    _slider->Bind(wxEVT_SLIDER, &ToolPMPanel::OnSliderOutlineThickness, this);

    // Opening this panel brings the notes editor back after OnButtonDotSheetTool has hidden it.
    if (DrillPanel* page = cdz::print::PagePanel()) page->ShowNotesEditor(true);
}

ToolPMPanel::~ToolPMPanel() = default;

wxString ToolPMPanel::GetPageRangeText() const { return _pageRange->GetValue(); }

bool ToolPMPanel::IsPasteEnabled() const { return _pasteView->IsEnabled(); }

// Reloads the controls from the timeline, the current set and the shared settings, and refreshes
// _fromPage and _toPage for the output buttons. The locker holds back repainting until the
// function returns, so the changes appear together.
void ToolPMPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (SetCountRange* range = cdz::print::TimelineRange()) {
        const SetCountPosition start = range->GetStart();
        const SetCountPosition end = range->GetEnd();
        // GetPageNumber counts from 0, while the print dialog and the text shown count from 1.
        // Page numbers 2 and 6 become 3 and 7, shown as "3 - 7".
        _fromPage = sets->GetPageNumber(start.set, start.subset) + 1;
        _toPage = sets->GetPageNumber(end.set, end.subset) + 1;
        _beginText->SetLabel(_("Set ") + sets->GetSetSubsetLabel(start.set, start.subset));
        _endText->SetLabel(_("Set ") + sets->GetSetSubsetLabel(end.set, end.subset));
    } else {
        // With no timeline range the whole show is selected, from page 1 to the last page.
        _fromPage = 1;
        _toPage = sets->GetNumberOfPages();
    }
    // ChangeValue sets the text without sending a text event, which SetValue would do.
    _pageRange->ChangeValue(wxString::Format("%d - %d", _fromPage, _toPage));
    DrillSet* set = CurrentSet();
    Subset* subset = set != nullptr ? set->GetSubset(cdz::kCurrentSubset) : nullptr;
    // With no current set or subset the box is shown unchecked.
    _lock->SetValue(subset != nullptr && subset->IsPageViewLocked());
    for (int i = 0; i < 4; ++i) _pickers[i]->SetColour(_gui->GetColour(kColourIds[i]));
    _colourAll->SetValue(GlobalSettings::Instance()->IsColourAllPerformers());
    // The slider runs one below the stored thickness, so a thickness of 12 shows as 11.
    // OnSliderOutlineThickness adds the 1 back, and the two must stay in step.
    _slider->SetValue(_gui->GetOutlineThickness() - 1);
    Refresh(false);
}

void ToolPMPanel::OnButtonFitToPage(wxCommandEvent&) {
    DrillSet* set = CurrentSet();
    if (set == nullptr) return;
    // A change of the page's view that the user can take back.
    RecordCurrentPage();
    // The page follows the paper again: the whole field, centred, on whatever paper it prints.
    if (DrillPanel* page = cdz::print::PagePanel()) {
        page->FitPage();
    } else {
        // With no page panel to work out the fit, a fixed zoom and a default translation are
        // written directly to the set.
        set->SetPageZoom(0.1, 0.1);
        set->SetPageTranslation(VECTOR2());
    }
}

// Copies the current page's view to every subset of every set. The view is read into local copies
// first, because the loop also passes over the current page.
void ToolPMPanel::OnButtonSetAllPageViews(wxCommandEvent&) {
    DrillSet* current = CurrentSet();
    if (current == nullptr) return;
    const VECTOR2 t = current->GetPageTranslation();
    const auto [zx, zy] = current->GetPageZoom();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // Collects the changes into one action, so a single undo takes them all back. Three sets of
    // two subsets give six entries in it.
    auto* undo = new UAMultipleUndos();
    // Sets are numbered from 1 up to and including the count, whereas subsets run from 0 to one
    // below theirs.
    for (int s = 1; s <= sets->GetNumberOfSets(); ++s) {
        DrillSet* set = sets->GetDrillSetAt(s);
        const int keep = set->GetCurrentSubset();
        for (int i = 0; i < set->GetSubsetCount(); ++i) {
            // Added before the view is overwritten, so the action is built from the subset's old
            // state.
            undo->AddAction(new UASubsetChange(set->GetSubset(i), s, i));
            // The view setters take no subset index and act through the set, so each subset is
            // made current in turn before they are called.
            set->SetCurrentSubset(i);
            set->SetPageTranslation(t);
            set->SetPageZoom(zx, zy);
        }
        // Every set keeps the subset it showed.
        set->SetCurrentSubset(keep);
    }
    UndoSingleton::Instance()->AddAction(undo);
}

void ToolPMPanel::OnCheckLockPageView(wxCommandEvent&) {
    DrillSet* set = CurrentSet();
    Subset* subset = set != nullptr ? set->GetSubset(cdz::kCurrentSubset) : nullptr;
    if (subset == nullptr) return;
    RecordCurrentPage();
    // Flips the flag stored in the subset instead of reading the check box, then sets the box from
    // the result so that the two agree.
    subset->SetPageViewLocked(!subset->IsPageViewLocked());
    _lock->SetValue(subset->IsPageViewLocked());
    if (DrillPanel* page = cdz::print::PagePanel()) page->Refresh(true);
}

void ToolPMPanel::OnButtonCopyView(wxCommandEvent&) {
    if (DrillSet* set = CurrentSet()) {
        // The copy is held in the panel itself, so it lasts only as long as this panel does.
        _copiedTranslation = set->GetPageTranslation();
        const auto zoom = set->GetPageZoom();
        _copiedZoom[0] = zoom.first;
        _copiedZoom[1] = zoom.second;
    }
    _pasteView->Enable();
    UpdateToolDisplay();
}

void ToolPMPanel::OnButtonPasteView(wxCommandEvent&) {
    DrillSet* set = CurrentSet();
    if (set == nullptr) return;
    // Recorded after the null check and before the two setters, so undo restores the view that the
    // paste replaces.
    RecordCurrentPage();
    set->SetPageTranslation(_copiedTranslation);
    set->SetPageZoom(_copiedZoom[0], _copiedZoom[1]);
    cdz::print::RefreshFrameViews();
}

void ToolPMPanel::OnButtonTextBoxTool(wxCommandEvent&) {
    ToolSingleton::Instance()->PostSetTool(cdz::kToolPrintTxtCtrl);
}

void ToolPMPanel::OnButtonArrowTool(wxCommandEvent&) { ToolSingleton::Instance()->PostSetTool(cdz::kToolPrintArrow); }

void ToolPMPanel::OnButtonDotSheetTool(wxCommandEvent&) {
    // Hides the notes editor before the dot-sheet tool takes over the page.
    if (DrillPanel* page = cdz::print::PagePanel()) page->ShowNotesEditor(false);
    ToolSingleton::Instance()->PostSetTool(cdz::kToolPrintDotSheet);
}

void ToolPMPanel::OnButtonPrint(wxCommandEvent& event) {
    if (FrameAccess* frame = FrameAccess::Get()) {
        // Passes on the 1-based page numbers from the last UpdateToolDisplay, both ends included.
        // They are stored before OnPrint is called so that the dialog data already holds the
        // range.
        frame->GetPrintDialogData()->SetFromPage(_fromPage);
        frame->GetPrintDialogData()->SetToPage(_toPage);
        frame->OnPrint(event);
    }
}

void ToolPMPanel::OnButtonPreview(wxCommandEvent& event) {
    if (FrameAccess* frame = FrameAccess::Get()) {
        // Same hand-over as for printing: the range goes into the shared dialog data before the
        // preview is opened.
        frame->GetPrintDialogData()->SetFromPage(_fromPage);
        frame->GetPrintDialogData()->SetToPage(_toPage);
        frame->OnPrintPreview(event);
    }
}

void ToolPMPanel::OnButtonPrintPdf(wxCommandEvent&) {
    wxLogStatus("ToolPMPanel::OnButtonPrintPdf");
    FrameAccess* frame = FrameAccess::Get();
    // Both ends count, hence the + 1: pages 3 to 7 are announced as 5 pages.
    const wxString message = _("You are about to save a PDF document with ") +
                             wxString::Format("%d", _toPage - _fromPage + 1) +
                             _(" pages.  You are saving between ") + _beginText->GetLabel() + _(" and ") +
                             _endText->GetLabel() + _(".  Press OK to continue or Cancel to stop.");
    const PromptOver overFrame(FrameAccess::GetWindow());
    if (PromptService::Get().ShowMessage(message, cdz::print::ProductTitle(), wxOK | wxCANCEL | wxICON_INFORMATION) !=
        wxOK) {
        wxLogStatus("ToolPMPanel::OnButtonPrintPdf User canceled printing PDF");
        return;
    }
    // The start is turned back into a 0-based number and the end is left as it is. For pages 3 to
    // 7 the call gets 2 and 7, whose difference is the 5 pages announced in the message.
    if (frame != nullptr) frame->PrintToPdf(_fromPage - 1, _toPage);
}

// Shared by the four pickers: stores the colour under its id, then redraws the frame's views so
// the page shows it at once.
void ToolPMPanel::prv_SetColour(int id, const wxColour& colour) {
    _gui->SetColour(id, colour);
    cdz::print::RefreshFrameViews();
}

// The ids in these four handlers must agree with kColourIds; otherwise a picker would change one
// colour and show another after the next update.
void ToolPMPanel::OnColourYardline(wxColourPickerEvent& event) { prv_SetColour(411, event.GetColour()); }
void ToolPMPanel::OnColourMajorGrid(wxColourPickerEvent& event) { prv_SetColour(412, event.GetColour()); }
void ToolPMPanel::OnColourMinorGrid(wxColourPickerEvent& event) { prv_SetColour(413, event.GetColour()); }
void ToolPMPanel::OnColourFieldNumbers(wxColourPickerEvent& event) { prv_SetColour(425, event.GetColour()); }

void ToolPMPanel::OnButtonResetColors(wxCommandEvent&) {
    _gui->ResetPrintColours();
    // The pickers do not follow the settings by themselves, so they are reloaded after the reset.
    UpdateToolDisplay();
    cdz::print::RefreshFrameViews();
}

void ToolPMPanel::OnCheckColorAll(wxCommandEvent&) {
    // Takes the new state from the check box, unlike the lock handler, which flips the stored
    // flag.
    GlobalSettings::Instance()->SetColourAllPerformers(_colourAll->GetValue());
    cdz::print::RefreshFrameViews();
}

void ToolPMPanel::OnSliderOutlineThickness(wxCommandEvent&) {
    // Reverses the offset used when the slider is filled: position 11 stores a thickness of 12.
    _gui->SetOutlineThickness(_slider->GetValue() + 1);
    cdz::print::RefreshFrameViews();
}
