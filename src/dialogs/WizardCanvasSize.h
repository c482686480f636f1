/*
 * Declares the canvas step of the wizard: a page of text boxes with the canvas size and grid
 * spacing, a floor image and colour, and a table of presets that can supply those values. The
 * preset, load and browse handlers are the ways in besides typing, and the page-changing handler
 * runs when the user leaves the page. Other code reaches the controls through plain getters that
 * hand out the page's own pointers.
 */
#pragma once

#include "dialogs/Wizard.h"

class CdzTextCtrl;
class wxChoice;
class wxColourPickerCtrl;
class wxStaticBitmap;

// Step 5, the last: the canvas from a preset, a canvas file or the user's own
// size, grid and floor.
class WizardCanvasSize : public myWizardPageSimple {
public:
    // Ids of the page's buttons.
    enum { ID_LOAD_CANVAS = 1000, ID_BROWSE_IMAGE = 1001 };

    struct Preset {
        const char* name;
        int fieldType;
        // Kept as text, the same form prv_SetCanvasValues takes, so the order here has to match
        // its parameters.
        const char* values[6];  // wide, deep, major wide, major deep, minor wide, minor deep
    };
    // The bound is part of the type: a ninth initialiser will not compile, while a shorter list
    // leaves trailing entries with null names and values.
    static const Preset kPresets[8];

    explicit WizardCanvasSize(wxWizard* parent);

    void OnWizardPageChanging(wxWizardEvent& event);
    void OnChoicePreset(wxCommandEvent& event);
    void OnButtonLoadCanvas(wxCommandEvent& event);
    void OnButtonBrowseImage(wxCommandEvent& event);

    int GetFieldType() const { return _fieldType; }
    wxChoice* GetChoicePreset() const { return _choicePreset; }
    CdzTextCtrl* GetTextCanvasFile() const { return _textCanvasFile; }
    CdzTextCtrl* GetTextWide() const { return _textWide; }
    CdzTextCtrl* GetTextDeep() const { return _textDeep; }
    CdzTextCtrl* GetTextMajorWide() const { return _textMajorWide; }
    CdzTextCtrl* GetTextMajorDeep() const { return _textMajorDeep; }
    CdzTextCtrl* GetTextMinorWide() const { return _textMinorWide; }
    CdzTextCtrl* GetTextMinorDeep() const { return _textMinorDeep; }
    CdzTextCtrl* GetTextFloorImage() const { return _textFloorImage; }
    wxColourPickerCtrl* GetColourPicker() const { return _colourPickerFloor; }

private:
    // Takes six strings of one type in the order of Preset::values, so swapping two arguments
    // compiles without complaint.
    void prv_SetCanvasValues(const wxString& wide, const wxString& deep, const wxString& majorWide,
                             const wxString& majorDeep, const wxString& minorWide, const wxString& minorDeep);

    CdzTextCtrl* _textCanvasFile = nullptr;
    CdzTextCtrl* _textWide = nullptr;
    CdzTextCtrl* _textDeep = nullptr;
    CdzTextCtrl* _textMajorWide = nullptr;
    CdzTextCtrl* _textMajorDeep = nullptr;
    CdzTextCtrl* _textMinorWide = nullptr;
    CdzTextCtrl* _textMinorDeep = nullptr;
    CdzTextCtrl* _textFloorImage = nullptr;
    wxChoice* _choicePreset = nullptr;
    wxWindow* _buttonLoad = nullptr;
    wxWindow* _buttonBrowse = nullptr;
    wxStaticBitmap* _divider = nullptr;
    wxColourPickerCtrl* _colourPickerFloor = nullptr;
    // The value GetFieldType returns until something on the page assigns another one.
    int _fieldType = 417;

    wxDECLARE_EVENT_TABLE();
};
