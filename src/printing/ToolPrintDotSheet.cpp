/*
 * Shows the dot sheets on the page panel for as long as the tool's panel exists, and starts their
 * printing, PDF export and preview. ToolPDSPanel owns the PrintoutDotSheet and an event handler
 * pushed onto the page, which paints the sheet there and holds back mouse and key input. Changes
 * to the controls go into GlobalSettings or the font size, after which prv_RefreshPages lays the
 * sheets out again and fits the page controls to the result. UpdateToolDisplay runs the other way,
 * from the settings and the timeline's range into the controls. PDF export takes its page numbers
 * from the latest layout.
 */
#include "printing/ToolPrintDotSheet.h"

#include "foundation/Ids.h"
#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "printing/DrillPanel.h"
#include "printing/DrillPrintout.h"
#include "printing/PrintHelpers.h"
#include "printing/PrintoutDotSheet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "sets/SetCountRange.h"
#include "view/MainView.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinSliderHorz.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"
#include "widgets/wxSkinCheckBox.h"

#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

namespace {

GlobalSettings* Settings() { return GlobalSettings::Instance(); }

// Takes the index of a check box in _options. An index without a case of its own reads the
// rehearsal mark setting, so a new option needs a case both here and in SetOptionValue.
bool OptionValue(int option) {
    const GlobalSettings* s = Settings();
    switch (option) {
        case ToolPDSPanel::kAllBlack: return s->IsAllTextBlack();
        case ToolPDSPanel::kRealNames: return s->IsShowRealNames();
        case ToolPDSPanel::kMerge: return s->IsMergeSubsetHalts();
        case ToolPDSPanel::kStepSize: return s->IsShowStepSize();
        case ToolPDSPanel::kColloquial: return s->IsColloquialStepSize();
        case ToolPDSPanel::kExpressive: return s->IsExpressiveStepSize();
        default: return s->IsShowRehearsalMark();
    }
}

// Has to pair each option with the same setting as OptionValue, or a box would show one setting
// and change another. Saving is left to the caller.
void SetOptionValue(int option, bool value) {
    GlobalSettings* s = Settings();
    switch (option) {
        case ToolPDSPanel::kAllBlack: s->SetAllTextBlack(value); break;
        case ToolPDSPanel::kRealNames: s->SetShowRealNames(value); break;
        case ToolPDSPanel::kMerge: s->SetMergeSubsetHalts(value); break;
        case ToolPDSPanel::kStepSize: s->SetShowStepSize(value); break;
        case ToolPDSPanel::kColloquial: s->SetColloquialStepSize(value); break;
        case ToolPDSPanel::kExpressive: s->SetExpressiveStepSize(value); break;
        default: s->SetShowRehearsalMark(value); break;
    }
}

// Each grid line's caption, whole and for its short form.
const char* const kGridLabels[12][2] = {
    {wxTRANSLATE("Front Sideline"), wxTRANSLATE("Front Sideline Abbr.")},
    {wxTRANSLATE("Back Sideline"), wxTRANSLATE("Back Sideline Abbr.")},
    {wxTRANSLATE("Stage Right"), wxTRANSLATE("Stage Right Abbr.")},
    {wxTRANSLATE("Stage Left"), wxTRANSLATE("Stage Left Abbr.")},
    {wxTRANSLATE("Stage Front"), wxTRANSLATE("Stage Front Abbr.")},
    {wxTRANSLATE("Stage Back"), wxTRANSLATE("Stage Back Abbr.")},
    {wxTRANSLATE("Inside"), wxTRANSLATE("Inside Abbr.")},
    {wxTRANSLATE("Outside"), wxTRANSLATE("Outside Abbr.")},
    {wxTRANSLATE("In Front"), wxTRANSLATE("In Front Abbr.")},
    {wxTRANSLATE("Behind"), wxTRANSLATE("Behind Abbr.")},
    {wxTRANSLATE("Back Hash"), wxTRANSLATE("Back Hash Abbr.")},
    {wxTRANSLATE("Front Hash"), wxTRANSLATE("Front Hash Abbr.")},
};

}  // namespace

ToolPrintDotSheet::ToolPrintDotSheet(DrillPanel* page) : _page(page) {
    cdz::print::SetRangeOrdered(true);
    DrillSetListSingleton::GetInstance()->RefreshTimeline();
}

ToolPrintDotSheet::~ToolPrintDotSheet() { cdz::print::SetRangeOrdered(false); }

// The display is updated last, when the panel knows its tool and _panel points to it. The panel's
// constructor leaves the check boxes and choices without their stored values, so this call is what
// fills them in.
ToolPanel* ToolPrintDotSheet::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolPDSPanel(parent);
    panel->SetTool(this);
    _panel = panel;
    UpdateToolDisplay();
    return panel;
}

// ---- The page on screen ----

wxBEGIN_EVENT_TABLE(ToolPDSPanel::DotSheetEventHandler, wxEvtHandler)
    EVT_PAINT(ToolPDSPanel::DotSheetEventHandler::OnPaint)
    EVT_RIGHT_DOWN(ToolPDSPanel::DotSheetEventHandler::OnRightDown)
    EVT_LEFT_DOWN(ToolPDSPanel::DotSheetEventHandler::OnSwallowMouse)
    EVT_LEFT_UP(ToolPDSPanel::DotSheetEventHandler::OnSwallowMouse)
    EVT_MIDDLE_DOWN(ToolPDSPanel::DotSheetEventHandler::OnSwallowMouse)
    EVT_RIGHT_UP(ToolPDSPanel::DotSheetEventHandler::OnSwallowMouse)
    EVT_MOTION(ToolPDSPanel::DotSheetEventHandler::OnSwallowMouse)
    EVT_MOUSEWHEEL(ToolPDSPanel::DotSheetEventHandler::OnSwallowMouse)
    EVT_KEY_DOWN(ToolPDSPanel::DotSheetEventHandler::OnSwallowKey)
wxEND_EVENT_TABLE()

void ToolPDSPanel::DotSheetEventHandler::DrawPage(wxDC& dc, const wxSize& size) {
    wxSize paper = DrillPanel::GetPageSetup().GetPaperSize();
    // Keeps the division below from failing when the page setup has no paper height.
    if (paper.y == 0) paper.y = 1;
    // The sheet fills the window's height and its width follows the paper's proportions: paper of
    // 210 by 297 in a window 594 pixels high gives 210 * 594 / 297 = 420 pixels. The product is
    // taken in double, so the fraction is lost only at the end.
    const int width = int(double(paper.x) * size.y / paper.y);
    dc.DestroyClippingRegion();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    _printout->DrawDotSheet(&dc, _shown, width);
    // Origin and scale go back to plain device pixels, the unit of width, so that the desk beside
    // the sheet does not depend on how the sheet was drawn.
    dc.SetDeviceOrigin(0, 0);
    dc.SetUserScale(1, 1);
    if (_page != nullptr) _page->DrawDeskTexture(dc, width);
}

void ToolPDSPanel::DotSheetEventHandler::OnPaint(wxPaintEvent&) {
    // The device context belongs to _page, because the handler is no window itself. Drawing is
    // buffered, so clearing to white and then drawing the sheet does not flicker.
    wxAutoBufferedPaintDC dc(_page);
    DrawPage(dc, _page->GetClientSize());
}

// Repaints the page at once: Refresh only marks it as dirty, and Update makes the paint happen
// before this returns. Without Skip the press goes no further.
void ToolPDSPanel::DotSheetEventHandler::OnRightDown(wxMouseEvent&) {
    _page->Refresh(true);
    _page->Update();
}

// The empty body is the point: an event handled without Skip stops here and does not reach the
// page's own mouse handling while a dot sheet covers it.
void ToolPDSPanel::DotSheetEventHandler::OnSwallowMouse(wxMouseEvent&) {}

// Holds back key presses in the same way as OnSwallowMouse does the mouse.
void ToolPDSPanel::DotSheetEventHandler::OnSwallowKey(wxKeyEvent&) {}

// ---- The panel ----

wxBEGIN_EVENT_TABLE(ToolPDSPanel, ToolPanel)
    EVT_TEXT(wxID_ANY, ToolPDSPanel::OnTextGridName)
wxEND_EVENT_TABLE()

ToolPDSPanel::ToolPDSPanel(wxWindow* parent) : ToolPanel(parent, true) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    _printout = std::make_unique<PrintoutDotSheet>(FrameAccess::Get(), 12, _("Dot Sheet"));
    // Stands for the end of the drill until UpdateToolDisplay finds a range in the timeline.
    _rangeEnd = SetCountPosition(sets->GetNumberOfSets(), 0, 0);
    _printout->SetFontSize(_fontSize);
    // The first layout comes before the controls are built, since the page spin box, the slider
    // and the page count below take their limits from it.
    _printout->GetPageInfo(&_firstPage, &_lastPage, &_firstSelected, &_lastSelected);
    _currentPage = _firstPage;

    CreateSection0(_("View"));
    CreateSection1(_("Print"));
    CreateSection2(_("Grid Names"));
    wxSizer* view = GetSectionSizer(0);
    wxSizer* print = GetSectionSizer(1);
    wxSizer* grid = GetSectionSizer(2);
    const auto text = [this](wxSizer* sizer, const wxString& label) {
        auto* t = new myStaticText(this, wxID_ANY, label);
        sizer->Add(t, 0, wxALL, 5);
        return t;
    };
    const auto check = [this](wxSizer* sizer, const wxString& label) {
        auto* box = new mySkinCheckBox(this, wxID_ANY, label);
        sizer->Add(box, 0, wxLEFT | wxBOTTOM, 25 > 0 ? 5 : 0);
        sizer->GetItem(box)->SetBorder(5);
        return box;
    };
    text(view, _("Page:"));
    auto* pageRow = new wxBoxSizer(wxHORIZONTAL);
    _pageSpin = new mySpinCtrl(this, ID_SPIN_PAGE, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS,
                               _firstPage, _lastPage, _currentPage);
    pageRow->Add(_pageSpin, 0, wxALL, 5);
    _pageCount = new myStaticText(this, wxID_ANY, wxString::Format("/ %d", _lastPage));
    pageRow->Add(_pageCount, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    view->Add(pageRow);
    // Counts from 0 while pages count from _firstPage: pages 1 to 8 give the slider 0 to 7.
    // OnSliderPage and ShowPage convert between the two.
    _pageSlider = new mySkinSliderHorz(this, wxID_ANY, 0, std::max(0, _lastPage - _firstPage), wxDefaultPosition,
                                       wxSize(132, -1));
    view->Add(_pageSlider, 0, wxALL, 5);
    text(view, _("Font Size:"));
    _fontSpin = new mySpinCtrl(this, ID_SPIN_FONT, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS,
                               5, 25, _fontSize);
    view->Add(_fontSpin, 0, wxALL, 5);
    // Positions 0 to 20 stand for font sizes 5 to 25, so 5 is taken off here and added again in
    // OnSliderFontSize.
    _fontSlider = new mySkinSliderHorz(this, wxID_ANY, _fontSize - 5, 20, wxDefaultPosition, wxSize(132, -1));
    view->Add(_fontSlider, 0, wxALL, 5);
    text(view, _("Dot Sheet Format:"));
    wxArrayString formats;
    for (const wxString& f : {_("Single Performer"), _("Multiple Performers"), _("Multiple - Halves"),
                              _("Multiple - Quarters")}) {
        formats.Add(f);
    }
    _format = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1), formats);
    view->Add(_format, 0, wxALL, 5);
    // The row number becomes the index into _options and the option passed to OptionValue and
    // SetOptionValue, so the rows have to keep the order of the panel's option constants.
    const wxString optionTexts[kOptions][2] = {
        {_("Make all text black:"), _("All Black")},
        {_("Show Real Names:"), _("Real Names")},
        {_("Merge subset halts:"), _("Merge")},
        {_("Show Step Size:"), _("Step Size")},
        {_("Use Colloquial Step Size:"), _("Colloquial Step Size")},
        {_("Use Expressive Step Size:"), _("Expressive")},
        {_("Show Rehearsal Mark (RM):"), _("Rehearsal Mark")}};
    for (int i = 0; i < kOptions; ++i) {
        text(view, optionTexts[i][0]);
        _options[i] = check(view, optionTexts[i][1]);
    }

    text(print, _("Print Pages:"));
    auto* instructions = new myStaticText(this, wxID_ANY,
                                          "*" + _("Use the Multi-Range") + "\n" + _("Sliders in the timeline to") +
                                              "\n" + _("choose a starting") + "\n" + _("and ending set"),
                                          wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    instructions->Wrap(125);
    instructions->SetFont(instructions->GetFont().Bold());
    print->Add(instructions, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    text(print, _("Begin Set:"));
    _beginText = text(print, _("Set - Subset"));
    text(print, _("End Set:"));
    _endText = text(print, _("Set - Subset"));
    text(print, _("Performers to Print:"));
    wxArrayString who;
    who.Add(_("All Performers"));
    who.Add(_("Selected Performers"));
    _performersChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1), who);
    print->Add(_performersChoice, 0, wxALL, 5);
    // Local pointers are enough for the three buttons: they are needed again only for the Bind
    // calls below, and the panel, as their parent, destroys them.
    auto* printButton = new myPropertiesButtonHalf(this, wxID_ANY, _("Print"));
    auto* saveButton = new myPropertiesButtonHalf(this, wxID_ANY, _("Save PDF"));
    auto* previewButton = new myPropertiesButtonHalf(this, wxID_ANY, _("Preview"));
    for (wxWindow* b : {static_cast<wxWindow*>(printButton), static_cast<wxWindow*>(saveButton),
                        static_cast<wxWindow*>(previewButton)}) {
        print->Add(b, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }

    text(grid, _("Format for Stepfolio Next:"));
    _stepfolio = check(grid, _("Stepfolio Next"));
    text(grid, _("Use Short Forms of\nGrid Names on\nDot Sheets:"));
    _shortForms = check(grid, _("Use Short Forms"));
    auto* reset = new myPropertiesButton(this, wxID_ANY, _("Reset Grid Names"));
    grid->Add(reset, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    for (int k = 0; k < 12; ++k) {
        for (int shortForm = 0; shortForm < 2; ++shortForm) {
            // The table holds untranslated text, as wxTRANSLATE only marks it for the catalogue;
            // the lookup in the current language happens here.
            const wxString label = wxGetTranslation(kGridLabels[k][shortForm]);
            auto* caption = new myStaticText(this, wxID_ANY, label + ":");
            grid->Add(caption, 0, wxLEFT | (shortForm ? wxTOP : wxTOP), 5);
            if (!shortForm) grid->GetItem(caption)->SetBorder(5);
            const int index = shortForm * 12 + k;
            auto* box = new CdzTextCtrl(this, ID_GRID_NAME + index, Settings()->GetShownGridName(k, shortForm != 0),
                                        wxDefaultPosition, wxSize(112, 20));
            box->SetToolTip(_("Enter the name to use for the ") + label);
            _gridNames[index] = box;
            grid->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        }
    }
    AddSectionsToSizer();

    // The page and font handlers read the value from the control and ignore the event, so cutting
    // the wxSpinEvent down to a plain wxCommandEvent loses nothing they need.
    _pageSpin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) { wxCommandEvent c(e); OnSpinPage(c); });
    _fontSpin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) { wxCommandEvent c(e); OnSpinFontSize(c); });
    _pageSlider->Bind(wxEVT_SLIDER, &ToolPDSPanel::OnSliderPage, this);
    _fontSlider->Bind(wxEVT_SLIDER, &ToolPDSPanel::OnSliderFontSize, this);
    _format->Bind(wxEVT_CHOICE, &ToolPDSPanel::OnChoiceFormat, this);
    _performersChoice->Bind(wxEVT_CHOICE, &ToolPDSPanel::OnChoicePerformers, this);
    for (int i = 0; i < kOptions; ++i) {
        // Bound on the inner check box, which is also the object OnCheckOption compares the
        // event's source with.
        _options[i]->GetCheckBox()->Bind(wxEVT_CHECKBOX, &ToolPDSPanel::OnCheckOption, this);
    }
    _stepfolio->GetCheckBox()->Bind(wxEVT_CHECKBOX, &ToolPDSPanel::OnCheckStepfolio, this);
    _shortForms->GetCheckBox()->Bind(wxEVT_CHECKBOX, &ToolPDSPanel::OnCheckShortForms, this);
    reset->Bind(wxEVT_BUTTON, &ToolPDSPanel::OnButtonResetGridNames, this);
    printButton->Bind(wxEVT_BUTTON, &ToolPDSPanel::OnButtonPrint, this);
    saveButton->Bind(wxEVT_BUTTON, &ToolPDSPanel::OnButtonSavePdf, this);
    previewButton->Bind(wxEVT_BUTTON, &ToolPDSPanel::OnButtonPreview, this);

    _page = cdz::print::PagePanel();
    if (_page != nullptr) {
        // The handler works with bare pointers to the page and the printout, so both have to
        // outlive it. Without a page panel there is no handler, and the other methods test for
        // that before using either.
        _handler = std::make_unique<DotSheetEventHandler>(_page, _printout.get());
        _handler->SetPage(_currentPage);
        _page->ShowNotesEditor(false);
        // A pushed handler gets events before the page does, which is how the dot sheet takes over
        // the painting. Ownership stays with _handler.
        _page->PushEventHandler(_handler.get());
        _page->Refresh(true);
        _page->Update();
    }
}

// The handler has to leave the page's chain before it is destroyed, or the page would go on
// sending events to a deleted object. RemoveEventHandler takes out this very handler wherever it
// sits in the chain and does not delete it. The last Refresh lets the page draw itself again.
ToolPDSPanel::~ToolPDSPanel() {
    if (_page != nullptr && _handler != nullptr) {
        _page->RemoveEventHandler(_handler.get());
        _handler.reset();
        _page->Refresh(true);
    }
}

// Copies the settings and the timeline's range into the controls and lays the sheets out again.
// The handlers call it after changes that affect other controls, and after printing or saving.
void ToolPDSPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    GlobalSettings* s = Settings();
    for (int i = 0; i < kOptions; ++i) _options[i]->SetValue(OptionValue(i));
    // Both only refine how a step size is worded, so they can be changed only while step sizes are
    // shown.
    _options[kColloquial]->Enable(s->IsShowStepSize());
    _options[kExpressive]->Enable(s->IsShowStepSize());
    _format->SetSelection(s->GetDotSheetFormat());
    // Without a timeline range the panel keeps the range it had.
    if (SetCountRange* range = cdz::print::TimelineRange()) {
        _rangeStart = range->GetStart();
        _rangeEnd = range->GetEnd();
    }
    // The range has to reach the printout before prv_RefreshPages, whose GetPageInfo call lays out
    // the rows; the other way round the pages would still show the previous range.
    _printout->SetRange(_rangeStart, _rangeEnd);
    prv_RefreshPages();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    _beginText->SetLabel(_("Set ") + sets->GetSetSubsetLabel(_rangeStart.set, _rangeStart.subset));
    _endText->SetLabel(_("Set ") + sets->GetSetSubsetLabel(_rangeEnd.set, _rangeEnd.subset));
    _performersChoice->SetSelection(s->GetDotSheetPerformers());
    _stepfolio->SetValue(s->IsStepfolioNextFormat());
    _shortForms->SetValue(s->IsUseShortGridNames());
    for (int index = 0; index < 24; ++index) {
        // ChangeValue sends no text event, unlike SetValue. With SetValue each box filled here
        // would run OnTextGridName, which writes to the settings and saves them.
        _gridNames[index]->ChangeValue(s->GetShownGridName(index % 12, index >= 12));
    }
    Refresh(false);
}

// Lays the sheets out with the current font size and fits the page controls to the new number of
// pages. Has to follow whatever changes the rows or their height, since _firstPage and _lastPage
// are only as fresh as the last GetPageInfo call.
void ToolPDSPanel::prv_RefreshPages() {
    _printout->SetFontSize(_fontSize);
    _printout->GetPageInfo(&_firstPage, &_lastPage, &_firstSelected, &_lastSelected);
    const int pages = _lastPage - _firstPage + 1;
    _pageCount->SetLabel(wxString::Format("/ %d", _lastPage));
    _pageSlider->SetRange(0, std::max(0, pages - 1));
    // Falls back to the last page when the layout has shrunk. On page 8 of 10, a smaller font that
    // leaves 6 pages gives page 6, with the slider at 5 and the spin box at 6. A page that still
    // exists stays shown.
    if (_currentPage > _lastPage || _pageSlider->GetValue() >= pages) {
        _currentPage = pages;
        _pageSlider->SetValue(pages - 1);
        _pageSpin->SetValue(pages);
    }
    _pageSpin->SetRange(_firstPage, _lastPage);
    // The handler keeps its own copy of the page number and would otherwise ask the printout for a
    // page that may be gone.
    if (_handler != nullptr) _handler->SetPage(_currentPage);
    Refresh(true);
    Update();
    if (_page != nullptr) _page->Refresh(true);
    cdz::print::RefreshFrameViews();
}

// Brings the spin box, the slider and the sheet on screen to the same page, whichever control
// asked. A number outside the layout goes to the nearest end: with pages 1 to 4, asking for 9
// shows page 4 and puts the slider at 3. The layout itself is not redone.
void ToolPDSPanel::ShowPage(int page) {
    _currentPage = std::clamp(page, _firstPage, _lastPage);
    _pageSpin->SetValue(_currentPage);
    _pageSlider->SetValue(_currentPage - _firstPage);
    if (_handler != nullptr) _handler->SetPage(_currentPage);
    if (_page != nullptr) _page->Refresh(true);
    cdz::print::RefreshFrameViews();
}

// Sizes outside 5 to 25 are brought to the nearest limit: 30 becomes 25, with the slider at 20. A
// new size changes how many rows fit, hence the new layout.
void ToolPDSPanel::SetFontSize(int size) {
    _fontSize = std::clamp(size, 5, 25);
    _fontSpin->SetValue(_fontSize);
    _fontSlider->SetValue(_fontSize - 5);
    prv_RefreshPages();
}

// format is the index in the choice: 0 single performer, 1 multiple performers, 2 halves, 3
// quarters. It is stored before the new layout is made.
void ToolPDSPanel::SetFormat(int format) {
    GlobalSettings* s = Settings();
    s->SetDotSheetFormat(format);
    s->Save();
    const bool split = format == 2 || format == 3;
    // A new format replaces the font size chosen before: halves and quarters start at 9, the other
    // two at 12. For 9 the slider goes to 9 - 5 = 4.
    _fontSize = split ? 9 : 12;
    _fontSpin->SetValue(_fontSize);
    _fontSlider->SetValue(_fontSize - 5);
    _shortForms->Enable(!split);
    prv_RefreshPages();
    UpdateToolDisplay();
    cdz::print::RefreshFrameViews();
}

void ToolPDSPanel::OnSpinPage(wxCommandEvent&) { ShowPage(_pageSpin->GetValue()); }

void ToolPDSPanel::OnSliderPage(wxCommandEvent&) { ShowPage(_pageSlider->GetValue() + _firstPage); }

void ToolPDSPanel::OnSpinFontSize(wxCommandEvent&) { SetFontSize(_fontSpin->GetValue()); }

void ToolPDSPanel::OnSliderFontSize(wxCommandEvent&) { SetFontSize(_fontSlider->GetValue() + 5); }

void ToolPDSPanel::OnChoiceFormat(wxCommandEvent&) { SetFormat(_format->GetSelection()); }

void ToolPDSPanel::OnChoicePerformers(wxCommandEvent&) {
    // Anything but the second entry, even no selection at all, is stored as 0, all performers.
    Settings()->SetDotSheetPerformers(_performersChoice->GetSelection() == 1 ? 1 : 0);
    Settings()->Save();
    UpdateToolDisplay();
    cdz::print::RefreshFrameViews();
}

// One handler serves all the option boxes and finds the option by the box that sent the event. The
// setting is stored and saved before the new layout is made.
void ToolPDSPanel::OnCheckOption(wxCommandEvent& event) {
    for (int i = 0; i < kOptions; ++i) {
        if (event.GetEventObject() == _options[i]->GetCheckBox()) {
            SetOptionValue(i, _options[i]->GetValue());
            Settings()->Save();
            prv_RefreshPages();
            // Step size also decides whether the colloquial and expressive boxes are enabled,
            // which UpdateToolDisplay sets.
            if (i == kStepSize) UpdateToolDisplay();
        }
    }
}

void ToolPDSPanel::OnCheckStepfolio(wxCommandEvent&) {
    Settings()->SetStepfolioNextFormat(_stepfolio->GetValue());
    Settings()->Save();
    prv_RefreshPages();
    UpdateToolDisplay();
    cdz::print::RefreshFrameViews();
}

void ToolPDSPanel::OnCheckShortForms(wxCommandEvent&) {
    Settings()->SetUseShortGridNames(_shortForms->GetValue());
    Settings()->Save();
    UpdateToolDisplay();
    cdz::print::RefreshFrameViews();
}

// The display is updated after the reset, so that the boxes show the restored names; as they are
// filled without text events, the old texts are not written back.
void ToolPDSPanel::OnButtonResetGridNames(wxCommandEvent&) {
    Settings()->ResetGridNames();
    UpdateToolDisplay();
    cdz::print::RefreshFrameViews();
    Settings()->Save();
}

// The event table sends text events of any id here, including those that come up from other
// controls in the panel. Ids outside the 24 name boxes, or a box not yet stored in _gridNames, are
// skipped so that other handlers can still have them.
void ToolPDSPanel::OnTextGridName(wxCommandEvent& event) {
    const int index = event.GetId() - ID_GRID_NAME;
    if (index < 0 || index >= 24 || _gridNames[index] == nullptr) {
        event.Skip();
        return;
    }
    Settings()->SetGridName(index % 12, index >= 12, _gridNames[index]->GetValue());
    Settings()->Save();
    if (_page != nullptr) _page->Refresh(true);
    cdz::print::RefreshFrameViews();
}

// Builds the question asked before printing or saving. For 3 people and 1 prop, all chosen, it
// reads "ALL 4 Performers" and "(3 People and 1 Prop)". Performers who wait in the staging area
// are left out of that total and get a sentence of their own at the end.
wxString ToolPDSPanel::ConfirmationText(bool forPrinting) {
    int people = 0, props = 0, waiting = 0;
    _printout->CountPerformers(&people, &props, &waiting);
    const int total = people + props;
    PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(false);
    // An empty selection is worded as ALL even when the setting asks for the selected performers.
    const bool selected = Settings()->GetDotSheetPerformers() == 1 && selection != nullptr && !selection->IsEmpty();
    const wxString performers =
        selected ? wxString::Format(total == 1 ? _("%d SELECTED Performer") : _("%d SELECTED Performers"), total)
                 : wxString::Format(total == 1 ? _("ALL %d Performer") : _("ALL %d Performers"), total);
    const wxString peopleText = wxString::Format(people == 1 ? _("%d Person") : _("%d People"), people);
    const wxString propsText = wxString::Format(props == 1 ? _("%d Prop") : _("%d Props"), props);
    wxString detail;
    if (people > 0 && props > 0) {
        detail = wxString::Format(_("%s and %s"), peopleText, propsText);
    } else if (people > 0) {
        detail = peopleText;
    } else if (props > 0) {
        detail = propsText;
    } else {
        detail = peopleText;  // everyone waits in the staging area: "(0 People)", not "()"
    }
    const wxString format =
        forPrinting ? _("You are about to print a document containing dot sheets for\n\n%s\n(%s)\n\nfrom\n%s to "
                        "%s.\n\nPress OK to continue or Cancel to stop.")
                    : _("You are about to save a PDF document containing dot sheets for\n\n%s\n(%s)\n\nfrom\n%s "
                        "to %s.\n\nPress OK to continue or Cancel to stop.");
    // The set names are read from the panel's labels, so the text names the range as
    // UpdateToolDisplay last showed it.
    wxString text = wxString::Format(format, performers, detail, _beginText->GetLabel(), _endText->GetLabel());
    if (waiting > 0) {
        text += "\n\n" + wxString::Format(waiting == 1 ? _("%d performer waiting in the staging area is listed apart, "
                                                          "without a dot sheet.")
                                                      : _("%d performers waiting in the staging area are listed "
                                                          "apart, without dot sheets."),
                                          waiting);
    }
    return text;
}

// Only OK counts as consent; any other way of closing the message stops the output.
bool ToolPDSPanel::prv_ConfirmOutput(bool forPrinting) {
    const PromptOver overFrame(FrameAccess::GetWindow());
    return PromptService::Get().ShowMessage(ConfirmationText(forPrinting), cdz::print::ProductTitle(),
                                            wxOK | wxCANCEL | wxICON_INFORMATION) == wxOK;
}

void ToolPDSPanel::OnButtonPrint(wxCommandEvent&) {
    wxLogStatus("ToolPDSPanel::OnButtonPrint");
    if (!prv_ConfirmOutput(true)) {
        wxLogStatus("ToolPDSPanel::OnButtonPrint User canceled printing");
        UpdateToolDisplay();
        return;
    }
    FrameAccess* frame = FrameAccess::Get();
    if (frame != nullptr) {
        wxPrintDialogData* data = frame->GetPrintDialogData();
        // Offers the whole layout as the range of pages in the print dialog.
        data->SetFromPage(_firstPage);
        data->SetToPage(_lastPage);
        cdz::print::UsePaperOf(Settings()->GetPortraitPrintData(), data->GetPrintData());
        // wxPrinter copies the dialog data when it is built. Page range and paper therefore have
        // to be set before this line, and what the user chose is read back from printer, not from
        // data.
        wxPrinter printer(data);
        if (printer.Print(this, _printout.get(), true)) {
            data->SetPrintData(printer.GetPrintDialogData().GetPrintData());
            cdz::print::KeepChosenPaper(printer.GetPrintDialogData().GetPrintData(), true);
        } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
            // Print also returns false when the user cancels its dialog. That is no failure, so a
            // message appears only for wxPRINTER_ERROR.
            PromptOver(this)->ShowMessage(
                _("There was a problem printing.") + "\n" + _("Perhaps your current printer is not set correctly"),
                cdz::print::ProductTitle(), wxOK);
        }
    }
    UpdateToolDisplay();
}

// Returns whether the file was written. The panel is brought up to date in either case.
bool ToolPDSPanel::SavePdfTo(const wxString& path) {
    // The inner function does the writing and hands progress on to WriteDotSheetsPdf, which
    // reports finished pages through it and stops when it returns false. The page total is kept at
    // 1 or more.
    const auto result = cdz::print::WritePdfWithProgress(
        this, path, std::max(1, _lastPage - _firstPage + 1),
        {_("Saving to PDF"), _("Do you really want to cancel PDF saving?"),
         "ToolPDSPanel::OnButtonSavePdf Saving to PDF aborted!", "ToolPDSPanel::OnButtonSavePdf completed"},
        [&](const std::function<bool(int)>& progress) {
            return cdz::print::WriteDotSheetsPdf(*_printout, _firstPage, _lastPage, path,
                                                 Settings()->GetPortraitPrintData(), progress);
        });
    UpdateToolDisplay();
    return result.written;
}

void ToolPDSPanel::OnButtonSavePdf(wxCommandEvent&) {
    wxLogStatus("ToolPDSPanel::OnButtonSavePdf");
    if (!prv_ConfirmOutput(false)) {
        wxLogStatus("ToolPDSPanel::OnButtonPrintPdf User canceled printing PDF");
        UpdateToolDisplay();
        return;
    }
    FrameAccess* frame = FrameAccess::Get();
    const ProductionSegment* segment =
        frame != nullptr ? frame->GetProductionInfo().GetSegment(cdz::kCurrentSegment) : nullptr;
    // With the title "Opener" and untranslated text this proposes "Opener_DotSheets.pdf"; without
    // a segment the name starts at the underscore.
    const wxString proposed = (segment != nullptr ? segment->GetTitle() : wxString()) + "_" + _("DotSheets") + ".pdf";
    wxString path = cdz::print::ChoosePdfPath(this, proposed);
    if (path.empty()) {
        wxLogMessage("ToolPDSPanel::OnButtonSavePdf User cancelled printing");
        return;
    }
    // The extension is settled before the check, so that the path tested is the one the PDF is
    // written to.
    path = cdz::print::WithPdfExtension(path);
    if (!cdz::print::CheckPdfWritable(this, path)) return;
    SavePdfTo(path);
}

// Passes on the range last taken over by UpdateToolDisplay; the frame builds the preview, and
// without a frame nothing happens.
void ToolPDSPanel::OnButtonPreview(wxCommandEvent&) {
    if (FrameAccess* frame = FrameAccess::Get()) frame->PreviewDotSheets(_rangeStart, _rangeEnd);
}
