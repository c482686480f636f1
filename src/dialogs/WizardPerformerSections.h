/*
 * Declares the ensemble page, which lets the user collect counted groups of equipment and keeps a
 * list box in step with the sections stored in the wizard's selections. The event handlers turn
 * clicks into calls to AddGroup, RemoveSection and ClearSections, and Update sets which controls
 * may be used.
 */
#pragma once

#include "dialogs/Wizard.h"

#include <wx/treebase.h>

#include <utility>
#include <vector>

class EquipmentTexture;
class NewDrillWizardSelections;
class mySpinCtrl;
class myStaticText;
class wxChoice;
class wxListBox;
class wxSpinEvent;
class wxTreeCtrl;

// Step 3: the ensemble as sections of performers, from the equipment tree, a
// ready-made preset or an ensemble file.
class WizardPerformerSections : public myWizardPageSimple {
public:
    // Ids of the page's add and remove buttons and of the count to remove.
    enum { ID_ADD = 0, ID_REMOVE = 1, ID_REMOVE_COUNT = 2 };

    struct Preset {
        wxString label;
        std::vector<std::pair<int, int>> sections;  // count, equipment id
    };

    explicit WizardPerformerSections(wxWizard* parent);
    ~WizardPerformerSections() override;

    // Does the real work; the other two overloads look up the equipment by id or name and call
    // this one.
    void AddGroup(const EquipmentTexture* equipment, int count);
    void AddGroup(int equipmentId, int count);
    void AddGroup(const wxString& equipmentName, int count);
    void RemoveSection(int row);
    void ClearSections();
    void Update() override;

    void OnButtonAdd(wxCommandEvent& event);
    void OnButtonRemove(wxCommandEvent& event);
    void OnSpinCount(wxSpinEvent& event);
    void OnListBoxSection(wxCommandEvent& event);
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnChoicePreset(wxCommandEvent& event);
    void OnButtonEnsembleLoad(wxCommandEvent& event);
    void OnWizardPageChanged(wxWizardEvent& event);

    // Returns a reference to a table that lives until the program ends. An index in the choice box
    // is an index in this table.
    static const std::vector<Preset>& GetPresets();
    wxChoice* GetChoicePreset() const { return _choicePreset; }
    wxTreeCtrl* GetTree() const { return _tree; }
    wxListBox* GetList() const { return _list; }
    mySpinCtrl* GetSpinAdd() const { return _spinAdd; }
    mySpinCtrl* GetSpinCount() const { return _spinCount; }
    wxWindow* GetButtonAdd() const { return _buttonAdd; }
    wxWindow* GetButtonRemove() const { return _buttonRemove; }
    wxWindow* GetButtonLoad() const { return _buttonLoad; }
    // Returns the whole translated label, caption included, not just the number.
    wxString GetTotalText() const;

private:
    void prv_PopulateTree();
    void prv_PopulatePresetChoice();
    wxString prv_RowText(int row);
    // The running total of performers under the list.
    void prv_ShowTotal();

    // Borrowed from the wizard and null until it is first fetched.
    NewDrillWizardSelections* _selections = nullptr;
    wxChoice* _choicePreset = nullptr;
    wxTreeCtrl* _tree = nullptr;
    // Row i stands for section i of the selections, so the two must grow and shrink together.
    wxListBox* _list = nullptr;
    mySpinCtrl* _spinAdd = nullptr;
    // Shows and sets the count of the selected section; it does not say how many performers to
    // remove.
    mySpinCtrl* _spinCount = nullptr;
    wxWindow* _buttonAdd = nullptr;
    wxWindow* _buttonRemove = nullptr;
    wxWindow* _buttonLoad = nullptr;
    myStaticText* _textTotal = nullptr;

    wxDECLARE_EVENT_TABLE();
};
