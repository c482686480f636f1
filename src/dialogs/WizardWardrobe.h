#pragma once

#include "dialogs/Wizard.h"

#include <wx/clntdata.h>

class NewDrillWizardSelections;
class Uniform;
class wxListBox;
class wxStaticBitmap;

// A uniform offered on the wardrobe page: its name, the body model it dresses,
// the folder it was read from and its file (the model groups list profiles by
// name and folder).
class UniformInfo : public wxClientData {
public:
    UniformInfo() = default;
    UniformInfo(const Uniform& profile, const wxString& modelName);

    wxString name;
    wxString model;
    wxString folder;
    wxString fileName;
    wxString previewPath;
};

// Step 4: the uniform each section wears, chosen among its body model's uniforms.
// Several groups may be selected and dressed at once; a section of the other body
// model takes that model's uniform of the same name.
class WizardWardrobe : public myWizardPageSimple {
public:
    // Ids of the page's buttons and lists.
    enum { ID_APPLY = 0, ID_APPLY_TO_ALL = 1, ID_LIST_ATTIRE = 2, ID_LIST_GROUPS = 3 };

    explicit WizardWardrobe(wxWizard* parent);

    void OnWizardPageChanged(wxWizardEvent& event);
    void OnListBoxGroup(wxCommandEvent& event);
    void OnListBoxAttire(wxCommandEvent& event);
    void OnButtonApply(wxCommandEvent& event);
    void OnButtonApplyToAll(wxCommandEvent& event);

    wxListBox* GetGroupList() const { return _listGroups; }
    wxListBox* GetAttireList() const { return _listAttire; }

private:
    void prv_PopulateGroups();
    void prv_PopulateAttire();
    void prv_UpdateGroupRow(int row);
    // The first selected group row, or wxNOT_FOUND.
    int prv_FirstSelectedGroup() const;
    const UniformInfo* prv_SelectedAttire() const;
    bool prv_ApplyTo(int row, const UniformInfo& uniform);
    void prv_ShowPreview(const wxString& path);

    NewDrillWizardSelections* _selections = nullptr;
    wxListBox* _listGroups = nullptr;
    wxListBox* _listAttire = nullptr;
    wxStaticBitmap* _preview = nullptr;

    wxDECLARE_EVENT_TABLE();
};
