#pragma once

#include "dialogs/Wizard.h"

#include <wx/clntdata.h>

class CdzTextCtrl;
class mySkinScrolledWindow;
class mySpinCtrl;
class wxFlexGridSizer;
class wxSpinEvent;

// The row a "Browse" button belongs to: the id of its row's title box.
class BrowseMusicData : public wxClientData {
public:
    explicit BrowseMusicData(int rowId) : _rowId(rowId) {}
    int _rowId;
};

// Step 2: how many productions the show has, each with its title and music.
// The rows always match the segments of the selections' production.
class WizardProductionSegments : public myWizardPageSimple {
public:
    // Id of every row's music browse button.
    enum { ID_BROWSE = 0 };

    explicit WizardProductionSegments(wxWizard* parent);

    void AddProductionRow(int id);
    void OnWizardPageChanging(wxWizardEvent& event);
    void OnSpinCount(wxSpinEvent& event);
    void OnButtonBrowse(wxCommandEvent& event);

    mySpinCtrl* GetSpinCount() const { return _spinCount; }
    int GetRowCount() const;
    CdzTextCtrl* GetTitleBox(int row) const;
    CdzTextCtrl* GetMusicBox(int row) const;
    wxWindow* GetBrowseButton(int row) const;

private:
    myStaticText* _textHeading = nullptr;
    myStaticText* _labelCount = nullptr;
    myStaticText* _labelTitleColumn = nullptr;
    myStaticText* _labelMusicColumn = nullptr;
    mySpinCtrl* _spinCount = nullptr;
    mySkinScrolledWindow* _scrolledRows = nullptr;
    wxFlexGridSizer* _grid = nullptr;

    wxDECLARE_EVENT_TABLE();
};
