/*
 * Declares the show details page, whose two page-event handlers load the text boxes on arrival and
 * store them on departure.
 */
#pragma once

#include "dialogs/Wizard.h"

class CdzTextCtrl;

// Step 1: the show's title, ensemble, writer and notes.
class WizardProductionInfo : public myWizardPageSimple {
public:
    explicit WizardProductionInfo(wxWizard* parent);

    void OnWizardPageChanged(wxWizardEvent& event);
    void OnWizardPageChanging(wxWizardEvent& event);

    // The getters expose the live boxes; what is typed there reaches the production only through
    // OnWizardPageChanging.
    CdzTextCtrl* GetTextTitle() const { return _textTitle; }
    CdzTextCtrl* GetTextEnsemble() const { return _textEnsemble; }
    CdzTextCtrl* GetTextWriter() const { return _textWriter; }
    CdzTextCtrl* GetTextNotes() const { return _textNotes; }

private:
    // These labels are children of the page, which destroys them; the pointers own nothing.
    myStaticText* _textHeading = nullptr;
    myStaticText* _labelTitle = nullptr;
    myStaticText* _labelEnsemble = nullptr;
    myStaticText* _labelWriter = nullptr;
    myStaticText* _labelNotes = nullptr;
    CdzTextCtrl* _textTitle = nullptr;
    CdzTextCtrl* _textEnsemble = nullptr;
    CdzTextCtrl* _textWriter = nullptr;
    CdzTextCtrl* _textNotes = nullptr;

    wxDECLARE_EVENT_TABLE();
};
