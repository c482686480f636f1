#pragma once

#include "dialogs/Wizard.h"

class myCadenziaButton;
class wxStaticBitmap;

// The wizard's start page: a new show, a drill or archive to load, the last
// drill, or the maker's web site.
class WizardStart : public myWizardPageSimple {
public:
    // Ids of the page's buttons.
    enum { ID_NEW_SHOW = 0, ID_LOAD = 1, ID_LOAD_LAST = 2, ID_VISIT_ONLINE = 5 };

    explicit WizardStart(wxWizard* parent);

    void OnButtonNewShow(wxCommandEvent& event);
    void OnButtonLoad(wxCommandEvent& event);
    void OnButtonLoadLast(wxCommandEvent& event);
    void OnButtonVisitOnline(wxCommandEvent& event);
    void OnWizardPageChanging(wxWizardEvent& event);

    myCadenziaButton* GetButtonLoadLast() const { return _buttonLoadLast; }
    const wxString& GetLastDrillPath() const { return _lastDrillPath; }
    wxString GetLoadLastLabel() const;

private:
    // Ends the wizard as a cancel, the way the toolkit's Cancel button does.
    void prv_EndWizard();

    wxStaticBitmap* _bitmapWelcome = nullptr;
    myStaticText* _textWelcome = nullptr;
    myStaticText* _textProgramName = nullptr;
    wxStaticBitmap* _bitmapDivider = nullptr;
    wxStaticBitmap* _bitmapLogo = nullptr;
    myCadenziaButton* _buttonNewShow = nullptr;
    myCadenziaButton* _buttonLoad = nullptr;
    myCadenziaButton* _buttonLoadLast = nullptr;
    myCadenziaButton* _buttonVisitOnline = nullptr;
    myStaticText* _textNewShow = nullptr;
    myStaticText* _textLoad = nullptr;
    myStaticText* _textLoadLast = nullptr;
    myStaticText* _textVisitOnline = nullptr;
    myStaticText* _textVersion = nullptr;
    wxString _lastDrillPath;

    wxDECLARE_EVENT_TABLE();
};
