#pragma once

#include "widgets/ToolPanel.h"

#include <wx/treectrl.h>

#include <memory>
#include <string>

class CdzTextCtrl;
class DrillSetListSingleton;
class Group;
class PerformerGroup;
class Groups;
class UndoAction;
class myPropertiesButton;
class mySkinCheckBox;
class mySkinRadioButton;
class myStaticText;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxListBox;

// What a group tree item stands for: a permanent user group, or a category,
// instrument or "User" item, with its untranslated name.
class GroupTreeItemData : public wxTreeItemData {
public:
    GroupTreeItemData(bool isGroup, std::string name) : _isGroup(isGroup), _name(std::move(name)) {}
    std::string GetName() const { return _name; }
    bool IsGroup() const { return _isGroup; }

private:
    bool _isGroup;
    std::string _name;
};

// The groups panel: a tree of the drill's groups and a list of the subset's
// groups and forms to pick from, the controls that make a group of the
// selection, and the name, colour and members of the tool's current group.
class ToolGRPanel : public ToolPanel {
public:
    enum {
        ID_TREE = 1000,
        ID_SELECT_PERMANENT = 1001,
        ID_SELECT_SET = 1002,
        ID_RENAME = 1012,
        ID_CREATE = 1080,
        ID_SPLIT = 1082,
        ID_DELETE = 1084,
        ID_PERMANENT = 1085,
        ID_SET_SPECIFIC = 1086,
        ID_SET_LIST = 1301,
    };

    // What the panel asks of the groups tool: its current group, the lookups and the split.
    class Link {
    public:
        virtual ~Link() = default;
        virtual bool HasCurrentGroup() const = 0;
        virtual Group* GetCurrentGroup() const = 0;
        virtual bool OwnsCurrentGroup() const = 0;
        virtual void SetCurrentGroup(std::string name, bool permanent) = 0;
        virtual void SetCurrentGroupCopy(const Group& source) = 0;
        // A new group for the caller (see the tool).
        virtual std::unique_ptr<PerformerGroup> GetGroupByName(std::string name, bool permanent) = 0;
        virtual bool IsAForm(const wxString& name) = 0;
        virtual void ClearSplitPoints() = 0;
        virtual void SplitCurrentGroup() = 0;
        // Clicks on the field pick group segments (split mode) or performers again.
        virtual void PickGroupSegments(bool on) = 0;
    };

    explicit ToolGRPanel(wxWindow* parent);
    ~ToolGRPanel() override;

    // The tool the panel works for; null when the tool goes before its panel.
    void SetLink(Link* link) { _groupsTool = link; }
    void UpdateToolDisplay() override;
    bool IsSplitMode() const { return _splitMode; }

    void OnButtonCreateGroup(wxCommandEvent& event);
    void OnButtonChangeGroupName(wxCommandEvent& event);
    void OnColourPickerGroup(wxColourPickerEvent& event);
    void OnButtonDeleteGroup(wxCommandEvent& event);
    void OnButtonSelectPermanentGroup(wxCommandEvent& event);
    void OnButtonSelectSetGroup(wxCommandEvent& event);
    void OnButtonSplitGroup(wxCommandEvent& event);
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnTextNewGroupName(wxCommandEvent& event);
    void OnCheckShowStaticGroups(wxCommandEvent& event);
    void OnCheckShowUserGroups(wxCommandEvent& event);
    void OnListLeftUpSetGroups(wxMouseEvent& event);
    void OnListDClickSetGroups(wxCommandEvent& event);
    void OnTreeItemActivated(wxTreeEvent& event);
    void SelectGroupPermanent(const wxTreeItemId& item);
    void SelectSetGroup(const wxString& name);

    wxTreeCtrl* GetGroupTree() const { return _groupTree; }
    wxListBox* GetSetGroupsList() const { return _setGroupsList; }
    wxListBox* GetSelectionList() const { return _selectionList; }
    wxListBox* GetMembersList() const { return _membersList; }
    CdzTextCtrl* GetNewNameText() const { return _newNameText; }
    CdzTextCtrl* GetGroupNameText() const { return _groupNameText; }
    wxColourPickerCtrl* GetColourPicker() const { return _colourPicker; }
    mySkinRadioButton* GetSetSpecificRadio() const { return _setSpecificRadio; }
    mySkinCheckBox* GetShowStaticCheck() const { return _showStaticCheck; }
    mySkinCheckBox* GetShowUserCheck() const { return _showUserCheck; }
    myPropertiesButton* GetCreateButton() const { return _createButton; }
    myPropertiesButton* GetDeletePermanentButton() const { return _deletePermanentButton; }
    myPropertiesButton* GetDeleteSetButton() const { return _deleteSetButton; }
    myPropertiesButton* GetSelectSetButton() const { return _selectSetButton; }
    // The first tree item of that (untranslated) name, depth first.
    wxTreeItemId FindTreeItem(const std::string& name) const;

private:
    void prv_PopulateGroupTree();
    void prv_PopulateSelectionList(PerformerGroup* group);
    void prv_PopulateMembersList(Group* group);
    void prv_CollectBranch(const wxTreeItemId& item, PerformerGroup* group);
    void prv_OnSetGroupChosen();
    void prv_EnableTreeButtons(bool enableDelete, bool enableSelect);
    void prv_EnableSetButtons(bool enableDelete, bool enableSelect);
    bool prv_NameIsTaken(const std::string& name) const;
    void prv_RefreshViews();
    // The undo record of an edit of a live group, made before the edit.
    std::unique_ptr<UndoAction> prv_RecordChangeOf(Group* group);
    void prv_Message(const wxString& text);
    // The current subset's groups; null without a set.
    static Groups* prv_SubsetGroups();

    Link* _groupsTool = nullptr;
    bool _splitMode = false;
    DrillSetListSingleton* _drillSetList;
    myStaticText* _selectionLabel = nullptr;
    wxListBox* _selectionList = nullptr;
    myStaticText* _newNameLabel = nullptr;
    CdzTextCtrl* _newNameText = nullptr;
    myStaticText* _groupTypeLabel = nullptr;
    mySkinRadioButton* _permanentRadio = nullptr;
    mySkinRadioButton* _setSpecificRadio = nullptr;
    myPropertiesButton* _createButton = nullptr;
    myStaticText* _permanentGroupsLabel = nullptr;
    wxTreeCtrl* _groupTree = nullptr;
    mySkinCheckBox* _showStaticCheck = nullptr;
    mySkinCheckBox* _showUserCheck = nullptr;
    myPropertiesButton* _selectPermanentButton = nullptr;
    myPropertiesButton* _deletePermanentButton = nullptr;
    myStaticText* _setGroupsLabel = nullptr;
    wxListBox* _setGroupsList = nullptr;
    myPropertiesButton* _selectSetButton = nullptr;
    myPropertiesButton* _deleteSetButton = nullptr;
    myStaticText* _groupNameLabel = nullptr;
    CdzTextCtrl* _groupNameText = nullptr;
    myPropertiesButton* _renameButton = nullptr;
    myPropertiesButton* _splitButton = nullptr;
    myStaticText* _groupColourLabel = nullptr;
    wxColourPickerCtrl* _colourPicker = nullptr;
    myStaticText* _membersLabel = nullptr;
    wxListBox* _membersList = nullptr;
};
