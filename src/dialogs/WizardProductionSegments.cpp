/*
 * Lets the user choose how many productions the show has and gives each one a row with a title, a
 * music file and a Browse button. The rows live in one three-column grid whose first three items
 * are the captions, so row r holds items 3r + 3 to 3r + 5, and the row getters and the removal
 * code depend on that layout. The spin box changes the stored segment count and the rows together.
 * Titles and music paths are copied to the segments only when the user leaves the page, after the
 * titles are checked.
 */
#include "dialogs/WizardProductionSegments.h"

#include "widgets/CdzTextCtrl.h"
#include "dialogs/NewDrillWizardSelections.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinScrolledWindow.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

// clang-format off
wxBEGIN_EVENT_TABLE(WizardProductionSegments, myWizardPageSimple)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, WizardProductionSegments::OnWizardPageChanging)
    EVT_SPINCTRL(wxID_ANY, WizardProductionSegments::OnSpinCount)
    EVT_BUTTON(WizardProductionSegments::ID_BROWSE, WizardProductionSegments::OnButtonBrowse)
wxEND_EVENT_TABLE()
// clang-format on

WizardProductionSegments::WizardProductionSegments(wxWizard* parent)
    : myWizardPageSimple(parent, nullptr, nullptr, wxNullBitmap, true) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    _textHeading = prv_AddHeading(page, _("Productions"));

    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->SetMinSize(wxSize(490, 22));
    _labelCount = new myStaticText(this, wxID_ANY, _("Number of Productions in Show"), wxDefaultPosition,
                                   wxSize(310, 21), wxALIGN_RIGHT, "staticText");
    _labelCount->SetFont(prv_Font(11, true));
    countRow->Add(_labelCount, 0, wxALL, 5);
    // Allows 1 to 100 productions, so at least one row remains.
    _spinCount = new mySpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, 20), 0, 1, 100, 1,
                                "mySpinCtrl");
    countRow->Add(_spinCount, 0, wxALL, 5);
    page->Add(countRow, 0, wxALL, 5);

    _scrolledRows = new mySkinScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(490, 220),
                                             wxVSCROLL | wxSUNKEN_BORDER, "scrolledWindow");
    _scrolledRows->SetMinSize(wxSize(490, 220));
    _scrolledRows->SetScrollRate(5, 5);
    _grid = new wxFlexGridSizer(3, 0, 0);
    _grid->SetFlexibleDirection(wxBOTH);
    _labelTitleColumn = new myStaticText(_scrolledRows, wxID_ANY, _("Title of Production"), wxDefaultPosition,
                                         wxSize(190, -1), wxALIGN_CENTRE_HORIZONTAL, "staticText");
    _labelMusicColumn = new myStaticText(_scrolledRows, wxID_ANY, _("Choose Audio File"), wxDefaultPosition,
                                         wxSize(150, -1), wxALIGN_CENTRE_HORIZONTAL, "staticText");
    for (auto* label : {_labelTitleColumn, _labelMusicColumn}) {
        label->SetFont(prv_Font(11, true, false, true));
        _grid->Add(label, 0, wxALL, 5);
    }
    // An empty caption for the Browse column. It keeps the header at three items, which the index
    // sums in the row getters count on.
    _grid->Add(new myStaticText(_scrolledRows, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTRANSPARENT_WINDOW, "staticText"));
    _scrolledRows->SetSizer(_grid);
    // Id 100 is row 0. This row matches the box's starting value of 1, and OnSpinCount takes the
    // old row count from the production, so the production has to start with one segment as well.
    AddProductionRow(100);
    // Sets the scrollable area from the grid's size; without it the window would not know how far
    // to scroll.
    _grid->FitInside(_scrolledRows);
    _scrolledRows->Layout();
    page->Add(_scrolledRows, 1, wxEXPAND | wxALL, 5);

    _instructions->SetLabel(wxString(_("Step 2:")) + "\n" + _("Choose the number of Productions in your Show ") + "\n" +
                            _("Generally 1 song per Production ") + "\n" +
                            _("Then give the Production a Name and an Audio file."));
    AddNavigationButtons(page);
    SetSizer(page);
    Layout();
}

// The id is 100 plus the row, and the number shown is id - 99: id 100 gives "1" and the title
// "Song1", id 104 gives "5". It must add exactly three grid items, in the order title, music,
// button.
void WizardProductionSegments::AddProductionRow(int id) {
    const wxString number = wxString::Format("%d", id - 99);
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new myStaticText(_scrolledRows, wxID_ANY, number, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    label->SetFont(prv_Font(11, true));
    titleRow->Add(label, 0, wxALL, 5);
    titleRow->Add(new CdzTextCtrl(_scrolledRows, id, wxString(_("Song")) + number, wxDefaultPosition, wxSize(180, -1),
                                  wxTAB_TRAVERSAL, wxDefaultValidator, "text"),
                  0, wxALL, 5);
    _grid->Add(titleRow, 1, wxEXPAND | wxALL, 5);
    _grid->Add(new CdzTextCtrl(_scrolledRows, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1),
                               wxTAB_TRAVERSAL, wxDefaultValidator, "text"),
               0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* browse =
        new myPropertiesButtonHalf(_scrolledRows, ID_BROWSE, _("Browse"), wxDefaultPosition, 0, "wxSkinButton");
    // The button takes ownership of this object and deletes it. It is how OnButtonBrowse finds the
    // row, as the Browse buttons share one id.
    browse->SetClientObject(new BrowseMusicData(id));
    _grid->Add(browse, 0, wxALL, 5);
    _scrolledRows->Layout();
}

// Takes off the three captions and divides by three items a row: 12 items are (12 - 3) / 3 = 3
// rows.
int WizardProductionSegments::GetRowCount() const { return (static_cast<int>(_grid->GetItemCount()) - 3) / 3; }

CdzTextCtrl* WizardProductionSegments::GetTitleBox(int row) const {
    if (row < 0 || row >= GetRowCount()) {
        return nullptr;
    }
    // The title cell is a nested sizer with the number label at 0 and the text box at 1. For row 2
    // the cell is item 9, with the music box at 10 and the button at 11.
    wxSizer* titleRow = _grid->GetItem(static_cast<size_t>(3 * row + 3))->GetSizer();
    return titleRow != nullptr ? dynamic_cast<CdzTextCtrl*>(titleRow->GetItem(static_cast<size_t>(1))->GetWindow())
                               : nullptr;
}

CdzTextCtrl* WizardProductionSegments::GetMusicBox(int row) const {
    if (row < 0 || row >= GetRowCount()) {
        return nullptr;
    }
    return dynamic_cast<CdzTextCtrl*>(_grid->GetItem(static_cast<size_t>(3 * row + 4))->GetWindow());
}

wxWindow* WizardProductionSegments::GetBrowseButton(int row) const {
    if (row < 0 || row >= GetRowCount()) {
        return nullptr;
    }
    return _grid->GetItem(static_cast<size_t>(3 * row + 5))->GetWindow();
}

// Brings the production and the grid to the new count together. Rows are only added or removed at
// the end, so what was typed in the remaining rows stays.
void WizardProductionSegments::OnSpinCount(wxSpinEvent&) {
    NewDrillWizardSelections* selections = prv_GetSelections();
    if (selections == nullptr) {
        return;
    }
    ProductionInfo& production = selections->GetProductionInfo();
    // Has to be read before SetNumberOfSegments changes it, or no row would be added or removed.
    const int before = production.GetSegmentCount();
    const int after = _spinCount->GetValue();
    production.SetNumberOfSegments(after);
    // Works backwards so that a removal does not shift the items still to go. From 4 rows down to
    // 2 it removes items 14, 13, 12 and then 11, 10, 9.
    for (int row = before - 1; row >= after; --row) {
        for (int item = 3 * row + 5; item >= 3 * row + 3; --item) {
            wxSizerItem* entry = _grid->GetItem(static_cast<size_t>(item));
            if (wxSizer* sizer = entry->GetSizer()) {
                // Destroys the label and the text box inside the title cell first; Remove then
                // deletes the sizer itself.
                sizer->Clear(true);
                _grid->Remove(item);
            } else if (wxWindow* window = entry->GetWindow()) {
                // Detach takes the window out of the grid without destroying it, so Destroy has to
                // follow. Doing it in this order leaves the grid no pointer to a dead window.
                _grid->Detach(item);
                window->Destroy();
            }
        }
    }
    // Going from 2 rows to 4 adds ids 102 and 103, shown as 3 and 4. Because removal is from the
    // end, the ids stay without gaps.
    for (int row = before; row < after; ++row) {
        AddProductionRow(100 + row);
    }
    _scrolledRows->Layout();
    // The grid's height has changed, so the scroll range must be worked out again.
    _grid->FitInside(_scrolledRows);
}

void WizardProductionSegments::OnButtonBrowse(wxCommandEvent& event) {
    auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    auto* data = button != nullptr ? dynamic_cast<BrowseMusicData*>(button->GetClientObject()) : nullptr;
    if (data == nullptr) {
        return;
    }
    // Undoes the offset of the row ids: id 102 is row 2.
    const int row = data->_rowId - 100;
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose a music file to open"), cdz::misc::GetMusicDir(false), wxEmptyString,
        _("MP3 (*.mp3)|*.mp3|WAV (*.wav)|*.wav|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Cancelling the dialog gives an empty path, and the box keeps what it had.
    if (!path.empty()) {
        if (CdzTextCtrl* music = GetMusicBox(row)) {
            music->SetValue(path);
        }
    }
}

// Checks and stores in a single pass, one row at a time, whether the user goes forward or back. A
// veto keeps the page open, but rows before the bad one are already stored: with titles A, B, A,
// the first two segments are written before row 2 is refused.
void WizardProductionSegments::OnWizardPageChanging(wxWizardEvent& event) {
    NewDrillWizardSelections* selections = prv_GetSelections();
    if (selections == nullptr) {
        return;
    }
    ProductionInfo& production = selections->GetProductionInfo();
    std::vector<wxString> titles;
    for (int row = 0; row < production.GetSegmentCount(); ++row) {
        const CdzTextCtrl* titleBox = GetTitleBox(row);
        const wxString title = titleBox != nullptr ? titleBox->GetValue() : wxString();
        // An exact comparison with the titles of the rows above, so "Song1" and "song1" count as
        // different.
        if (std::find(titles.begin(), titles.end(), title) != titles.end()) {
            PromptOver(this)->ShowMessage(
                wxString(_("One or more Production Titles are the same.")) + "\n" + _("They must all be unique."),
                "Message", wxOK | wxCENTRE);
            event.Veto();
            return;
        }
        // A missing title box was turned into an empty string above, so it is refused here too. A
        // blank title never gets into titles, so two blank rows are reported as blank, not as the
        // same.
        if (title.empty()) {
            PromptOver(this)->ShowMessage(
                wxString(_("One or more Production Titles are blank.")) + "\n" + _("They must all have a Name."),
                "Message", wxOK | wxCENTRE);
            event.Veto();
            return;
        }
        titles.push_back(title);
        ProductionSegment* segment = production.GetSegmentAt(row);
        segment->SetTitle(title);
        const CdzTextCtrl* musicBox = GetMusicBox(row);
        // The music file is optional: an empty box or a path that does not exist is passed over
        // without a message, and the page can still be left.
        if (musicBox != nullptr && !musicBox->GetValue().empty() && wxFileExists(musicBox->GetValue())) {
            segment->SetMusicPath(musicBox->GetValue());
        }
    }
}
