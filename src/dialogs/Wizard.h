#pragma once

#include <wx/wizard.h>

#include <memory>

class NewDrillWizardSelections;
class myPropertiesButtonHalf;
class wxChoice;
class myStaticText;

// The new-drill wizard: an optional start page and five steps that gather a new
// show into one set of selections, applied to the frame's drill when the user
// finishes. The toolkit's own navigation buttons stay hidden; every step page
// carries skinned buttons that drive them.
class Wizard : public wxWizard {
public:
    static constexpr int kButtonNext = 5120;
    static constexpr int kButtonBack = 5121;
    static constexpr int kButtonCancel = 5124;

    Wizard(wxWindow* parent, bool withStartPage);
    ~Wizard() override;

    void CreateSelections();
    NewDrillWizardSelections* GetSelections() { return _selections.get(); }
    wxWizardPage* GetFirstPage() { return _firstPage; }
    // Shows the first page and runs the wizard through the prompt service; true when finished.
    bool RunWizard(wxWizardPage* firstPage) override;

    void OnButtonBackNext(wxCommandEvent& event);
    void OnButtonCancel(wxCommandEvent& event);
    void OnWizardFinished(wxWizardEvent& event);

private:
    void prv_CreatePages(bool withStartPage);

    wxSizer* _mainColumnSizer = nullptr;
    wxSizer* _buttonRowSizer = nullptr;
    std::unique_ptr<NewDrillWizardSelections> _selections;
    wxWizardPage* _firstPage = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The base of the wizard's pages: the painted background, the step's
// instruction box and the bottom bar of "< Back", "Next >" and "Cancel".
class myWizardPageSimple : public wxWizardPageSimple {
public:
    myWizardPageSimple(wxWizard* parent, wxWizardPage* prev, wxWizardPage* next, const wxBitmap& bitmap,
                       bool withInstructions);

    virtual void PaintBackground(wxDC& dc);
    virtual void OnPaint(wxPaintEvent& event);

    void AddNavigationButtons(wxSizer* pageSizer);
    myPropertiesButtonHalf* GetButtonBack() const { return _buttonBack; }
    myPropertiesButtonHalf* GetButtonNext() const { return _buttonNext; }
    myPropertiesButtonHalf* GetButtonCancel() const { return _buttonCancel; }
    myStaticText* GetInstructions() const { return _instructions; }

protected:
    NewDrillWizardSelections* prv_GetSelections() const;
    // The pages' fonts: Swiss, by pixel height.
    static wxFont prv_Font(int pixelHeight, bool bold, bool italic = false, bool underlined = false);
    // The page's title: 400 pixels wide, centred, 24 pixels bold italic.
    myStaticText* prv_AddHeading(wxSizer* sizer, const wxString& text);
    // A filled drop-down list grows to show its widest entry whole, never below the width given.
    static void prv_WidenToEntries(wxChoice* choice);

    myPropertiesButtonHalf* _buttonBack = nullptr;
    myPropertiesButtonHalf* _buttonNext = nullptr;
    myPropertiesButtonHalf* _buttonCancel = nullptr;
    myStaticText* _instructions = nullptr;

    wxDECLARE_EVENT_TABLE();
};
