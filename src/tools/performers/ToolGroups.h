#pragma once

#include "tools/performers/ToolGRPanel.h"
#include "view/Tool.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class Group;
class Groups;
class PerformerGroup;
class PerformerListSingleton;

// Names sets of performers so that the user finds them again: permanent groups
// of the whole drill, set-specific groups of one subset, and the groups it does
// not store (instruments, forms, branches of the group tree). The current group
// is either a live registry group or a scratch copy the tool owns.
class ToolGroups : public Tool, public ToolGRPanel::Link {
public:
    ToolGroups();
    ~ToolGroups() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;
    void SetOverGroup(bool over) override { _overGroup = over; }
    // Before new picks are handed out: outside split mode the current group goes.
    void ClearPick() override;
    // The tool's own outline answers with the picked segment while splitting.
    void SetPickedNames(int count, const int* names) override;
    // A group outline of the field (registry index, group index, segment index):
    // a segment of the current group becomes a split point.
    void ProcessGroupHit(int count, const int* names) override;

    void SetCurrentGroup(std::string name, bool permanent) override;
    void SetCurrentGroupCopy(const Group& source) override;
    // A new group for the caller: a copy of the group the same lookup as
    // SetCurrentGroup finds, or an empty group with an empty name.
    std::unique_ptr<PerformerGroup> GetGroupByName(std::string name, bool permanent) override;
    bool IsAForm(const wxString& name) override;
    bool HasCurrentGroup() const override { return _currentGroup != nullptr; }
    Group* GetCurrentGroup() const override { return _currentGroup; }
    bool OwnsCurrentGroup() const override { return _ownGroup != nullptr; }
    void ReleaseCurrentGroup();
    void CreateScratchGroup();
    void AddSplitPoint(int count, const int* names);
    const std::vector<int>& GetSplitPoints() const { return _splitPoints; }
    void ClearSplitPoints() override { _splitPoints.clear(); }
    // Cuts the current group at the split points into permanent groups N-1, N-2, ...
    // and deletes the permanent group N; no undo is recorded.
    void SplitCurrentGroup() override;
    bool IsSplitMode() const;
    void PickGroupSegments(bool on) override;

    // The two homes of user groups: the whole drill's, and the current subset's (null without a set).
    Groups* GetPermanentGroups() const;
    static Groups* GetSetGroups();

    // Split mode without a panel (the panel's own flag rules when there is one).
    void SetSplitMode(bool on) { _splitModeStandIn = on; }

private:
    Group* _currentGroup = nullptr;
    std::unique_ptr<Group> _ownGroup;  // the scratch copy, when it is the current group
    bool _overGroup = false;
    std::vector<int> _splitPoints;
    PerformerListSingleton* _performerList;
    bool _splitModeStandIn = false;
};
