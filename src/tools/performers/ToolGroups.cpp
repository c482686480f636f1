/*
 * Looks groups up by name, keeps one of them as the current group, and cuts it into numbered
 * permanent groups at segments picked on the field. A lookup ends either in a live group of the
 * permanent or subset registry, or in a scratch copy the tool owns. That difference decides
 * whether an outline is drawn and whether the source is deleted after a split. In split mode Draw
 * gives each uncut segment a pick name, the picked index comes back through SetPickedNames or
 * ProcessGroupHit into the sorted split points, and SplitCurrentGroup uses them up to the last
 * member.
 */
#include "tools/performers/ToolGroups.h"

#include "forms/Form.h"
#include "foundation/Ids.h"
#include "foundation/Painter.h"
#include "performers/Group.h"
#include "performers/Groups.h"
#include "performers/DrillSetQueries.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "tools/ToolSingleton.h"
#include "tools/performers/ToolGRPanel.h"

#include <wx/log.h>

#include <algorithm>
#include <memory>

ToolGroups::ToolGroups() : Tool(false), _performerList(PerformerListSingleton::GetInstance()) {}

ToolGroups::~ToolGroups() {
    // The panel may outlive the tool, so its pointer back is cleared before the groups go.
    if (auto* panel = dynamic_cast<ToolGRPanel*>(_panel)) {
        panel->SetLink(nullptr);
    }
    ReleaseCurrentGroup();
    _splitPoints.clear();
}

ToolPanel* ToolGroups::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolGRPanel(parent);
    _panel = panel;
    panel->SetTool(this);
    // The link is set before the first UpdateToolDisplay, so that the panel already has its tool
    // when it fills its controls.
    panel->SetLink(this);
    panel->UpdateToolDisplay();
    return panel;
}

bool ToolGroups::IsSplitMode() const {
    auto* panel = dynamic_cast<ToolGRPanel*>(_panel);
    return panel ? panel->IsSplitMode() : _splitModeStandIn;
}

Groups* ToolGroups::GetPermanentGroups() const { return &_performerList->GetGroups(); }

Groups* ToolGroups::GetSetGroups() {
    return DrillSetQueries::Get().GetSubsetGroups(cdz::kCurrentSet, cdz::kCurrentSubset);
}

void ToolGroups::PickGroupSegments(bool on) {
    ToolSingleton::Instance()->SetToolMode(on ? cdz::kToolModeGroupPicking : cdz::kToolModePerformers);
}

// Both pointers go together: _currentGroup may point into _ownGroup and would dangle if only the
// scratch copy were freed. A live registry group is merely forgotten here, since its registry owns
// it.
void ToolGroups::ReleaseCurrentGroup() {
    _currentGroup = nullptr;
    _ownGroup.reset();
}

void ToolGroups::CreateScratchGroup() {
    ReleaseCurrentGroup();
    // From here on OwnsCurrentGroup is true, which keeps Draw from outlining the group and
    // SplitCurrentGroup from deleting a permanent group of the same name.
    _ownGroup = std::make_unique<PerformerGroup>("newGroup", true, false);
    _currentGroup = _ownGroup.get();
}

bool ToolGroups::IsAForm(const wxString& name) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    DrillSet* drillSet = sets->GetDrillSetAt(cdz::kCurrentSet);
    if (!drillSet) {
        wxLogError("ToolGroups::IsAForm drillSet does not exist: set %i(-1)", sets->GetCurrentSet());
        return false;
    }
    return drillSet->GetFormByName(std::string(name.utf8_str())) != nullptr;
}

// The result is a copy in every case, so the caller may change it without touching a registry. An
// empty or unknown name, or a missing set, gives the empty group rather than null.
std::unique_ptr<PerformerGroup> ToolGroups::GetGroupByName(std::string name, bool permanent) {
    auto result = std::make_unique<PerformerGroup>("", true, false);
    if (name.empty()) {
        return result;
    }
    if (permanent) {
        // Instruments are searched before the user's groups, so an instrument hides a permanent
        // group of the same name. The instrument groups are built for this call and freed at its
        // end, hence the copy.
        std::unique_ptr<Groups> instruments(_performerList->CreateInstrumentGroups());
        if (Group* found = instruments->FindGroup(name)) {
            result->CopyFrom(*found);
        } else if (Group* user = GetPermanentGroups()->FindGroup(name)) {
            result->CopyFrom(*user);
        }
        return result;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    DrillSet* drillSet = sets->GetDrillSetAt(cdz::kCurrentSet);
    if (!drillSet) {
        wxLogError("ToolGroups::GetGroupByName drillSet does not exist: set %i(-1)", sets->GetCurrentSet());
        return result;
    }
    // Within a set a form likewise comes before a set group of the same name.
    if (std::shared_ptr<Form> form = drillSet->GetFormByName(name)) {
        std::unique_ptr<PerformerGroup> members(form->GetPerformerGroup());
        result->CopyFrom(*members);
    } else if (Groups* setGroups = GetSetGroups()) {
        if (Group* group = setGroups->FindGroup(name)) {
            result->CopyFrom(*group);
        }
    }
    return result;
}

// Follows the search order of GetGroupByName, but permanent and set groups become current as live
// pointers, so edits reach the registry. Instruments and forms have no lasting group behind them
// and are copied into a scratch group. With an empty or unknown name there is no current group
// afterwards, and the panel is refreshed either way.
void ToolGroups::SetCurrentGroup(std::string name, bool permanent) {
    ReleaseCurrentGroup();
    if (!name.empty()) {
        if (permanent) {
            std::unique_ptr<Groups> instruments(_performerList->CreateInstrumentGroups());
            if (Group* found = instruments->FindGroup(name)) {
                CreateScratchGroup();
                _currentGroup->CopyFrom(*found);
            } else {
                _currentGroup = GetPermanentGroups()->FindGroup(name);
            }
        } else {
            DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
            DrillSet* drillSet = sets->GetDrillSetAt(cdz::kCurrentSet);
            if (!drillSet) {
                wxLogError("ToolGroups::SetCurrentGroup drillSet does not exist: set %i(-1)", sets->GetCurrentSet());
            } else if (IsAForm(name)) {
                if (std::shared_ptr<Form> form = drillSet->GetFormByName(name)) {
                    std::unique_ptr<PerformerGroup> members(form->GetPerformerGroup());
                    CreateScratchGroup();
                    _currentGroup->CopyFrom(*members);
                } else {
                    wxLogError("ToolGroups::SetCurrentGroup form does not exist: %s", wxString::FromUTF8(name));
                }
            } else if (Groups* setGroups = GetSetGroups()) {
                _currentGroup = setGroups->FindGroup(name);
            }
        }
    }
    UpdateToolDisplay();
}

void ToolGroups::SetCurrentGroupCopy(const Group& source) {
    // The source is read after this release, so it must not be the scratch copy held by the tool
    // itself.
    ReleaseCurrentGroup();
    if (!source.IsEmpty()) {
        CreateScratchGroup();
        _currentGroup->CopyFrom(source);
    }
    UpdateToolDisplay();
}

void ToolGroups::ClearPick() {
    // In split mode the group has to survive a new pick, because the picked segment is about to
    // cut it.
    if (!IsSplitMode()) {
        SetCurrentGroup("", true);
    }
}

void ToolGroups::AddSplitPoint(int count, const int* names) {
    if (count < 1 || names == nullptr) {
        return;
    }
    // The last name is the innermost one, which in Draw is the segment index. Point i cuts between
    // members i and i + 1.
    _splitPoints.push_back(names[count - 1]);
    // Draw looks points up with binary_search and SplitCurrentGroup walks them in ascending order,
    // so the list must stay sorted after each addition.
    std::sort(_splitPoints.begin(), _splitPoints.end());
}

void ToolGroups::SetPickedNames(int count, const int* names) {
    Tool::SetPickedNames(count, names);
    if (IsSplitMode() && count >= 1) {
        AddSplitPoint(count, names);
    }
}

void ToolGroups::ProcessGroupHit(int count, const int* names) {
    if (!IsSplitMode() || count < 3 || !_currentGroup) {
        return;
    }
    // Only a segment of the current group's own outline cuts it.
    Groups* registry = names[0] == 0 ? GetPermanentGroups() : GetSetGroups();
    // The group index is checked against the registry before use. Comparing pointers instead of
    // names also turns away scratch copies, which are in neither registry.
    if (!registry || names[1] < 0 || names[1] >= registry->GetGroupCount() ||
        registry->GetGroupList()[names[1]] != _currentGroup) {
        return;
    }
    AddSplitPoint(1, names + 2);
}

void ToolGroups::SplitCurrentGroup() {
    if (!_currentGroup) {
        return;
    }
    // Copied by value, since the name is still needed after DeleteGroup may have destroyed the
    // group.
    const std::string name = _currentGroup->GetName();
    const int count = _currentGroup->GetCount();
    // The members are read before the permanent group N, which may be the current one, goes.
    std::vector<std::shared_ptr<Performer>> members;
    for (int i = 0; i < count; ++i) {
        members.push_back(_currentGroup->GetPerformerAt(i));
    }
    Groups* permanent = GetPermanentGroups();
    const int pieces = static_cast<int>(_splitPoints.size());
    int start = 0;
    for (int k = 0; k <= pieces; ++k) {
        // Each point is the last member of its piece, and one more piece follows the final point.
        // With 6 members and points 1 and 3, members 0-1 go to N-1, 2-3 to N-2 and 4-5 to N-3.
        // Without points all members go to N-1.
        const int end = k == pieces ? count - 1 : _splitPoints[k];
        for (int i = start; i <= end && i < count; ++i) {
            if (members[i]) {
                permanent->AddToPerformerGroup(members[i], name + "-" + std::to_string(k + 1));
            }
        }
        start = end + 1;
    }
    // Only the permanent group that was cut goes; a user's group that merely shares
    // the name of a copy (instrument, form, branch) or of a set group stays.
    if (!OwnsCurrentGroup() && _currentGroup == permanent->FindGroup(name)) {
        // Dropped before the deletion, so that the tool never holds a pointer to a destroyed
        // group.
        _currentGroup = nullptr;
        permanent->DeleteGroup(name, false);
    }
    SetCurrentGroup("", true);
}

void ToolGroups::Draw(unsigned int /*renderMode*/) {
    // Scratch copies get no outline, so only live groups can be cut by picking on the field.
    if (!_currentGroup || !IsSplitMode() || OwnsCurrentGroup()) {
        return;
    }
    const int count = _currentGroup->GetCount();
    if (count == 0) {
        return;
    }
    Painter& painter = Painter::Get();
    const VECTOR4 colour = _currentGroup->GetColour();
    painter.Colour(colour[0], colour[1], colour[2], colour[3]);
    painter.PushMatrix();
    painter.LoadIdentity();
    painter.LineWidth(_overGroup ? 8.0f : 4.0f);
    // Under the tool's own id, so that a picked segment reaches SetPickedNames.
    painter.PushName(cdz::kToolGroups);
    // A placeholder that LoadName replaces with the segment index for each line. The two PopName
    // calls below must match the two pushes.
    painter.PushName(0);
    for (int i = 0; i + 1 < count; ++i) {
        // A cut segment is left out, which shows the gap and keeps it from being picked again
        // here.
        if (std::binary_search(_splitPoints.begin(), _splitPoints.end(), i)) {
            continue;
        }
        std::shared_ptr<Performer> from = _currentGroup->GetPerformerAt(i);
        std::shared_ptr<Performer> to = _currentGroup->GetPerformerAt(i + 1);
        if (!from || !to) {
            continue;
        }
        painter.LoadName(static_cast<unsigned int>(i));
        const VECTOR3 a = from->GetPosition();
        const VECTOR3 b = to->GetPosition();
        painter.Begin(Painter::Shape::LineStrip);
        painter.Vertex(a[0], a[1], 0.7f);
        painter.Vertex(b[0], b[1], 0.7f);
        painter.End();
    }
    painter.PopName();
    painter.PopName();
    painter.PopMatrix();
}
