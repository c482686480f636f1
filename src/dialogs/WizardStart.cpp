/*
 * Builds the wizard's opening page in the constructor and answers its four buttons. A new show
 * goes on to the next page after a page-changing event has made the wizard create its selections.
 * The two load buttons hand a file to the frame, found as the parent of the wizard, and then end
 * the wizard through prv_EndWizard. The web button opens a page and leaves the wizard where it is.
 * _lastDrillPath is set once during construction, and the row's label, its enabled state and the
 * load handler all work from it.
 */
#include "dialogs/WizardStart.h"

#include "view/FrameAccess.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "widgets/PictureFile.h"
#include "widgets/myCadenziaButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

namespace {
// The maker's home page.
const char* const kWebSite = "https://www.cadenzia.app";
// The banner's width, the emblem and its words together.
constexpr int kBannerWidth = 470;

wxBitmap LoadWizardImage(const wxString& path) { return cdz::misc::ReadBitmap(path, wxBITMAP_TYPE_ANY); }
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(WizardStart, myWizardPageSimple)
    EVT_BUTTON(WizardStart::ID_NEW_SHOW, WizardStart::OnButtonNewShow)
    EVT_BUTTON(WizardStart::ID_LOAD, WizardStart::OnButtonLoad)
    EVT_BUTTON(WizardStart::ID_LOAD_LAST, WizardStart::OnButtonLoadLast)
    EVT_BUTTON(WizardStart::ID_VISIT_ONLINE, WizardStart::OnButtonVisitOnline)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, WizardStart::OnWizardPageChanging)
wxEND_EVENT_TABLE()
// clang-format on

WizardStart::WizardStart(wxWizard* parent) : myWizardPageSimple(parent, nullptr, nullptr, wxNullBitmap, false) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    // The banner: the emblem, and beside it its words as text, so that they take the user's language.
    auto* banner = new wxBoxSizer(wxHORIZONTAL);
    // A height of -1 leaves the height to the content, so only the width is fixed and the block
    // can be centred on the page.
    banner->SetMinSize(wxSize(kBannerWidth, -1));
    _bitmapWelcome = new wxStaticBitmap(this, wxID_ANY, LoadWizardImage("bitmaps/Wizard/wizWelcome.gif"));
    banner->Add(_bitmapWelcome, 0, wxALIGN_TOP);
    auto* words = new wxBoxSizer(wxVERTICAL);
    _textWelcome = new myStaticText(this, wxID_ANY, _("Welcome to"), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    _textWelcome->SetFont(prv_Font(17, false));
    _textWelcome->SetForegroundColour(wxColour(0x4a, 0x55, 0x66));
    words->Add(_textWelcome, 0, wxTOP, 15);
    _textProgramName = new myStaticText(this, wxID_ANY, "Cadenzia", wxDefaultPosition, wxDefaultSize, 0, "staticText");
    _textProgramName->SetFont(prv_Font(28, true));
    _textProgramName->SetForegroundColour(wxColour(0x1d, 0x3f, 0x8a));
    words->Add(_textProgramName, 0);
    banner->Add(words, 1);
    page->Add(banner, 0, wxALIGN_CENTER_HORIZONTAL);

    AdministrationSettings* admin = GlobalSettings::Instance()->GetAdministrationSettings();
    // Must be set before the rows are built, because GetLoadLastLabel reads it for the third one.
    _lastDrillPath = admin->GetLatestExistingDrill();

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    // Adds two cells, the button's and the text's, so each call fills exactly one row of the
    // two-column grid. The last two parameters are references to member pointers, which the call
    // fills in.
    auto addRow = [&](int id, const wxString& label, bool first, myCadenziaButton*& button, myStaticText*& text) {
        auto* left = new wxBoxSizer(wxHORIZONTAL);
        if (first) {
            left->Add(0, 0, 1, wxEXPAND);
        } else {
            // This spacer sets the width of the column: 140 plus a border of 5 on both sides makes
            // 150, and the button takes 32 plus twice 10, so 202 in all. The first row's spacer
            // has no width of its own and stretches to the same 150, which lines the four buttons
            // up.
            left->Add(140, 0, 1, wxALL, 5);
        }
        button = new myCadenziaButton(this, id, wxEmptyString, wxDefaultPosition, wxSize(32, 32),
                                      wxBORDER_NONE | wxTRANSPARENT_WINDOW, "wxSkinButton");
        left->Add(button, 0, wxALL, 10);
        grid->Add(left, 0, wxEXPAND | wxALL, 5);
        text = new myStaticText(this, wxID_ANY, label, wxDefaultPosition, wxSize(290, -1), 0, "staticText");
        text->SetFont(prv_Font(11, true));
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    addRow(ID_NEW_SHOW, _("Start a New Show"), true, _buttonNewShow, _textNewShow);
    addRow(ID_LOAD, _("Load a Production"), false, _buttonLoad, _textLoad);
    addRow(ID_LOAD_LAST, GetLoadLastLabel(), false, _buttonLoadLast, _textLoadLast);
    addRow(ID_VISIT_ONLINE, _("Visit us Online"), false, _buttonVisitOnline, _textVisitOnline);
    // The same test as in GetLoadLastLabel, so a disabled button goes with the general label and
    // an enabled one with a file name.
    if (_lastDrillPath.empty() || !wxFileExists(_lastDrillPath)) {
        _buttonLoadLast->Disable();
    }
    // Proportion 4 against 1 for the bottom row: of the height left to these two, the grid gets
    // four fifths, unless a minimum size asks for more.
    page->Add(grid, 4, wxEXPAND | wxALL, 5);

    _bitmapDivider = new wxStaticBitmap(this, wxID_ANY, LoadWizardImage("bitmaps/Wizard/wizDivider.gif"));
    page->Add(_bitmapDivider, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 5);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    _bitmapLogo = new wxStaticBitmap(this, wxID_ANY, LoadWizardImage("bitmaps/Wizard/logoSmall.gif"));
    bottom->Add(_bitmapLogo, 0, wxALIGN_BOTTOM);
    bottom->Add(0, 0, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // An empty stretching item above the button pushes Cancel and the version to the bottom of the
    // column.
    column->Add(0, 0, 1, wxEXPAND);
    _buttonCancel = new myPropertiesButtonHalf(this, Wizard::kButtonCancel, _("Cancel"), wxDefaultPosition, 0,
                                               "wxSkinButton");
    column->Add(_buttonCancel, 0, wxALIGN_RIGHT | wxALL, 5);
    // There may be no frame; the label then shows the word without a number.
    const FrameAccess* frame = FrameAccess::Get();
    _textVersion = new myStaticText(this, wxID_ANY,
                                    wxString(_("Version ")) + (frame != nullptr ? frame->GetProgramVersion() : wxString()),
                                    wxDefaultPosition, wxDefaultSize, 0, "staticText");
    _textVersion->SetFont(prv_Font(8, true));
    column->Add(_textVersion, 0, wxALIGN_RIGHT | wxALL, 5);
    bottom->Add(column, 1, wxEXPAND | wxALL, 5);
    page->Add(bottom, 1, wxEXPAND | wxALL, 5);

    SetMinSize(wxSize(490, 360));
    SetSizer(page);
    Layout();
}

// A last path ending in "Spring.drl" gives: Load "Spring.drl". The file is looked up again on
// every call, and a path that has gone gives the general wording.
wxString WizardStart::GetLoadLastLabel() const {
    if (_lastDrillPath.empty() || !wxFileExists(_lastDrillPath)) {
        return _("Load last opened Production");
    }
    return wxString(_("Load")) + " \"" + wxFileName(_lastDrillPath).GetFullName() + "\"";
}

// Sends the page its own page-changing event, which OnWizardPageChanging answers, so the
// selections exist before the next page is shown. A handler that vetoes the event, or a page
// without a successor, keeps the wizard here.
void WizardStart::OnButtonNewShow(wxCommandEvent&) {
    wxWizardEvent changing(wxEVT_WIZARD_PAGE_CHANGING, GetId(), true, this);
    changing.SetEventObject(this);
    GetEventHandler()->ProcessEvent(changing);
    auto* wizard = dynamic_cast<wxWizard*>(GetParent());
    if (changing.IsAllowed() && GetNext() != nullptr && wizard != nullptr) {
        wizard->ShowPage(GetNext(), true);
    }
    if (wizard != nullptr) {
        wizard->Refresh(true);
    }
}

// Leaves the event allowed, so the page change goes ahead. A parent that is not a Wizard gets no
// selections.
void WizardStart::OnWizardPageChanging(wxWizardEvent&) {
    if (auto* wizard = dynamic_cast<Wizard*>(GetParent())) {
        wizard->CreateSelections();
    }
}

void WizardStart::OnButtonLoad(wxCommandEvent&) {
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose a file to open"), cdz::misc::GetDrillsDir(false), wxEmptyString,
        _("Drill Files (*.drl;*.Cadenzia)|*.drl;*.Cadenzia|Show Files (*.Cdz)|*.Cdz|All Files (*.*)|*.*"),
        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // An empty path means that the prompt was cancelled: the wizard stays open.
    if (path.empty()) {
        return;
    }
    Refresh();
    // Update paints at once what Refresh only marks, so the page is redrawn before the load keeps
    // the thread busy.
    Update();
    if (auto* frame = dynamic_cast<FrameAccess*>(GetParent()->GetParent())) {
        const wxString extension = wxFileName(path).GetExt();
        // The extension picks the route: a drl file is loaded as a drill, a Cadenzia file is
        // imported as a production.
        if (extension == "drl") {
            frame->Load(path, false);
        } else if (extension == "Cadenzia") {
            frame->ImportProduction(path, true);
        }
    }
    prv_EndWizard();
}

void WizardStart::OnButtonLoadLast(wxCommandEvent&) {
    if (auto* frame = dynamic_cast<FrameAccess*>(GetParent()->GetParent())) {
        frame->Load(_lastDrillPath, false);
    }
    prv_EndWizard();
}

void WizardStart::OnButtonVisitOnline(wxCommandEvent&) { PromptOver(this)->ShowWebPage(kWebSite); }

// Imitates a click on the wizard's Cancel button. A command event climbs from the page to its
// parents, so the wizard's own handler gets it. Whoever ran the wizard therefore sees a cancel,
// even after a drill was loaded.
void WizardStart::prv_EndWizard() {
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(GetParent()->FindWindow(wxID_CANCEL));
    GetEventHandler()->ProcessEvent(cancel);
}
