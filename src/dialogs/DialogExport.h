#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <set>
#include <utility>
#include <vector>

class FrameAccess;
class myPropertiesButtonHalf;
class myStaticText;
class wxCheckListBox;

// What goes into a production's exchange archive.
struct ExportSelection {
    bool drill = false;
    bool canvas = false;
    bool music = false;
    std::set<wxString> propCarriers;  // performer names
    std::set<wxString> flags;
    std::set<wxString> drumSets;
    // (body model name, uniform name)
    std::vector<std::pair<wxString, wxString>> uniforms;
};

// One line of the export list.
struct ExportItem {
    enum Type { kCanvas = 0, kProp, kFlag, kDrumSet, kMusic, kMaleUniform, kFemaleUniform, kDrill };
    int type = kDrill;
    wxString name;
    wxString label;
    wxString description;
};

// The modal dialog where the user ticks what of the open production goes into
// an exchange archive (.Cadenzia) and writes it.
class DialogExport : public wxDialog {
public:
    DialogExport(FrameAccess* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                 long style);
    ~DialogExport() override;

    void PopulateCheckList();
    // The ticked entries as a selection.
    ExportSelection GetSelection() const;
    // The archive's file name the save dialog proposes.
    void ProposeFileName(const wxString& name) { _proposedName = name; }

    void OnListBoxSelected(wxCommandEvent& event);
    void OnButtonAll(wxCommandEvent& event);
    void OnButtonNone(wxCommandEvent& event);
    void OnButtonExport(wxCommandEvent& event);
    void OnButtonCancel(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    const std::vector<ExportItem>& GetItems() const { return _items; }
    wxCheckListBox* GetCheckList() const { return _checkListItems; }
    myStaticText* GetDescription() const { return _textDescription; }
    myPropertiesButtonHalf* GetButtonAll() const { return _buttonAll; }
    myPropertiesButtonHalf* GetButtonNone() const { return _buttonNone; }
    myPropertiesButtonHalf* GetButtonExport() const { return _buttonExport; }
    myPropertiesButtonHalf* GetButtonCancel() const { return _buttonCancel; }

private:
    void prv_LoadBackground();

    FrameAccess* _frame;
    std::vector<ExportItem> _items;
    bool _exportDrill = false;
    wxString _proposedName;
    wxBitmap _background;
    myStaticText* _textTitle = nullptr;
    myPropertiesButtonHalf* _buttonAll = nullptr;
    myPropertiesButtonHalf* _buttonNone = nullptr;
    wxCheckListBox* _checkListItems = nullptr;
    myStaticText* _textDescriptionLabel = nullptr;
    myStaticText* _textDescription = nullptr;
    myPropertiesButtonHalf* _buttonExport = nullptr;
    myPropertiesButtonHalf* _buttonCancel = nullptr;
};
