/*
 * Turns picks and mouse movement on the field into selections, moves, turns, scalings and path
 * edits. ProcessMouseHits keeps the picked names in _mouseHits, MouseInput reads them at each drag
 * step to know what is being dragged, and EndMouseInput forgets them; all three act only while the
 * current count is the start of a subset. _leavingStagingArea gathers the performers whom a drag
 * takes out of the staging area, so that later steps can carry them too. MoveSelected makes a
 * single move apart from any drag, and MouseOver deals with hovering.
 */
#include "performers/PerformerListSingleton.h"

#include "foundation/DrillListener.h"
#include "foundation/EditRecorder.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/ModifierKeySettings.h"
#include "foundation/ToolHandOver.h"
#include "performers/DrillSetQueries.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformerFormLinks.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"

#include <wx/defs.h>
#include <wx/log.h>

namespace {
// Compares the whole modifier state, so Ctrl together with Shift does not count.
bool PlsCtrlOnly() { return FieldView::Get().GetModifiers() == wxMOD_CONTROL; }
}  // namespace

// Fills in set and subset whatever the answer, and returns true only if the current count is
// exactly where that subset starts.
bool PerformerListSingleton::prv_IsAtSubsetStart(int* set, int* subset) const {
    DrillSetQueries* sets = PerformerSets();
    *set = sets->GetCurrentSet(subset);
    return sets->GetCurrentCount() == sets->GetSubsetStartCount(*set, *subset, 0);
}

// Path picks carry an index into a group of all performers built for the purpose, not into
// _performers. The group is freed on return, while the shared pointer keeps the performer. An
// index out of range, such as the -1 for a missing name, gives null.
std::shared_ptr<Performer> PerformerListSingleton::prv_PathPerformerAt(int index) {
    std::unique_ptr<PerformerGroup> all(CreateAllPerformersGroup(1, 0));
    return index >= 0 && index < all->GetCount() ? all->GetPerformerAt(index) : nullptr;
}

// Passes a click on a path to the motion control of the given set, opens the paths tool at toolSet
// and toolSubset, and records the change under the current set and subset. These sets can differ:
// a click on the previous path works on the set before the current one.
void PerformerListSingleton::prv_ClickPath(int set, const std::shared_ptr<Performer>& performer, int toolSet,
                                           int toolSubset, const char* failure) {
    int subset = 0;
    const int currentSet = PerformerSets()->GetCurrentSet(&subset);
    PerformerSetData* record = performer->GetSetData(set);
    if (!record) {
        return;
    }
    // The first two names are the kind of pick and the performer's index, and the rest are meant
    // for the motion control. Callers get here only with a performer found through the second
    // name, so there are always two names to skip.
    const std::vector<unsigned int> moveNames(_mouseHits.begin() + 2, _mouseHits.end());
    record->GetMotionControl()->HandlePickClick(static_cast<int>(moveNames.size()), moveNames, _selectRectEnd);
    ToolHandOver& tools = ToolHandOver::Get();
    // SetTool is called only if another tool is current. The return on failure comes before
    // SetPathsPerformer, which needs the paths tool open.
    if (tools.GetCurrentToolId() != cdz::kToolPaths && !tools.SetTool(cdz::kToolPaths)) {
        wxLogWarning(failure);
        return;
    }
    tools.SetPathsPerformer(performer->GetName(), toolSet, toolSubset);
    // A group of one, made only because RecordPathChange takes a group.
    PerformerGroup changed("tempUAChangeGroup", false, false);
    changed.Add(performer);
    EditRecorder::Get().RecordPathChange(currentSet, subset, &changed);
}

// Returns true when the click may begin a drag. A click away from a subset's start or without hits
// returns false and leaves _mouseHits alone. Path picks also return false, but their names stay
// stored, so MouseInput can still work on the path.
bool PerformerListSingleton::ProcessMouseHits(int count, const int* names) {
    int set = 1;
    int subset = 0;
    if (!prv_IsAtSubsetStart(&set, &subset) || count <= 0 || names == nullptr) {
        return false;
    }
    _mouseHits.assign(names, names + count);
    // -1 stands for a missing name and fails every range check below.
    const int second = count > 1 ? names[1] : -1;
    switch (names[0]) {
        case cdz::kPickPerformer: {
            std::shared_ptr<Performer> performer =
                second >= 0 && second < GetPerformerCount() ? _performers[second] : nullptr;
            if (!performer) {
                break;
            }
            if (PlsCtrlOnly()) {
                SetPickedName("");
                if (performer->IsSelected()) {
                    // Nothing is dragged after a deselecting click.
                    DeselectPerformer(performer->GetName());
                    _mouseHits.clear();
                } else {
                    SelectPerformer(performer->GetName(), false);
                }
                // A plain click on a performer who is already selected reaches neither branch and
                // changes nothing, so a drag begun on him moves the whole selection.
                UpdateSelectionBounds(true, true);
            } else if (!performer->IsSelected()) {
                SelectPerformer(performer->GetName(), true);
                UpdateSelectionBounds(true, true);
            }
            break;
        }
        case cdz::kPickRotateWidget:
            DrillListener::ShowReadout(DrillListener::Readout::Scale, _rotateWidget.GetAngleText());
            break;
        case cdz::kPickExpandWidget:
            // Must run before the first drag step, as ScaleSelection works from the positions
            // stored here.
            BeginScale();
            break;
        case cdz::kPickPathNext: {
            if (std::shared_ptr<Performer> performer = prv_PathPerformerAt(second)) {
                prv_ClickPath(set, performer, set, subset,
                              "PLS::ProcessMouseHits:Next_Path - Opening PathMode tool failed.");
            }
            return false;
        }
        case cdz::kPickPathPrevious: {
            // At subset 0 the path leading here belongs to the set before, and otherwise to the
            // same set: set 5, subset 0 gives 4, while set 5, subset 2 gives 5. Set 1, subset 0
            // gives 0, which the check for set data below has to catch.
            const int pathSet = subset == 0 ? set - 1 : set;
            std::shared_ptr<Performer> performer = prv_PathPerformerAt(second);
            if (!performer) {
                wxLogError("PLS::ProcessMouseHits PREV_PATH_TOGGLE performer doesn't exist %i", second);
                return false;
            }
            if (!performer->GetSetData(pathSet)) {
                wxLogError("PLS::ProcessMouseHits PREV_PATH_TOGGLE set data doesn't exist %i", pathSet);
                return false;
            }
            // Starting values, which stand if the search writes nothing to them.
            int foundSet = pathSet;
            int foundIndex = subset;
            performer->FindMotionObjectAt(set, subset, &foundSet, &foundIndex);
            prv_ClickPath(pathSet, performer, foundSet, foundIndex,
                          "PLS::ProcessMouseHits:Previous_Path - Opening PathMode tool failed.");
            return false;
        }
        case cdz::kPickPerformerGroup: {
            Groups* current = PerformerSets()->GetSubsetGroups(cdz::kCurrentSet, cdz::kCurrentSubset);
            // The second name tells which registry the group is in: 0 for the list's own groups, 1
            // for those of the current subset. Any other value gives an empty list, so the index
            // check below refuses it.
            Groups* registry = second == 0 ? &_groups : (second == 1 ? current : nullptr);
            const std::vector<Group*> groups = registry ? registry->GetGroupList() : std::vector<Group*>();
            const int index = count > 2 ? names[2] : -1;
            if (index < 0 || index >= static_cast<int>(groups.size())) {
                break;
            }
            SelectGroup(groups[index], !PlsCtrlOnly());
            SetPickedName(wxString::FromUTF8(groups[index]->GetName()));
            _selection.SetFromSet(false);
            UpdateSelectionBounds(true, true);
            break;
        }
        default:
            break;
    }
    // Whoever this drag takes out of the staging area is noted by its first step.
    _leavingStagingArea.clear();
    RefreshLargestStep();
    return true;
}

// Does one drag step for what ProcessMouseHits stored. After a Ctrl click that deselected a
// performer there are no names left, so the step ends at the first check.
void PerformerListSingleton::MouseInput(double x, double y) {
    if (_mouseHits.empty()) {
        wxLogError("PLS::MouseInput selectionNames is empty.");
        return;
    }
    int set = 1;
    int subset = 0;
    if (!prv_IsAtSubsetStart(&set, &subset) || _mouseHits[0] == cdz::kPickPerformerGroup) {
        return;
    }
    DrillSetQueries* sets = PerformerSets();
    // With nothing selected, only the paths tool has something to drag. Otherwise
    // AddSubsetForGroup runs over the selection before any position of this subset is changed.
    if (_selection.IsEmpty()) {
        if (ToolHandOver::Get().GetCurrentToolId() != cdz::kToolPaths) {
            return;
        }
    } else {
        AddSubsetForGroup(set, subset, sets->GetCurrentCount(), &_selection);
    }
    const VECTOR3 point(float(x), float(y), 0.0f);
    // A handle for the two widgets, a performer's index for the other picks.
    const int h = _mouseHits.size() > 1 ? _mouseHits[1] : -1;
    switch (_mouseHits[0]) {
        case cdz::kPickRotateWidget:
            RotateWidget(point, h);
            UpdateSelectionBounds(false, h != WidgetRotate::PICK_CENTRE);
            DrillListener::ShowReadout(DrillListener::Readout::Scale, _rotateWidget.GetAngleText());
            break;
        case cdz::kPickExpandWidget:
            // Out of the staging area before the first step scales them, while their places
            // there can still be told by their staging spot.
            MoveSelectionBy(VECTOR3());
            ScaleSelection(FieldView::Get().SnapToGrid(point), h);
            // Runs the staging steps of MoveSelectionBy once more, now with the scaled places.
            MoveSelectionBy(VECTOR3());
            UpdateSelectionBounds(false, true);
            DrillListener::ShowReadout(DrillListener::Readout::Scale, _expandWidget.GetPercentText());
            break;
        case cdz::kPickPerformer: {
            std::shared_ptr<Performer> performer = h >= 0 && h < GetPerformerCount() ? _performers[h] : nullptr;
            if (!performer) {
                wxLogError("PLS::MouseInput::PERFORMER performer %i doesn't exist", h);
                return;
            }
            // The offset is the snapped target minus the performer's present place, so he lands on
            // the grid and the others keep their distance from him. With the target at (12, 8) and
            // him at (10, 5), all move by (2, 3). His place is read anew at each step, so rounding
            // does not build up.
            MoveSelectionBy(FieldView::Get().SnapToGrid(_selectRectEnd) - performer->GetPositionAt(set, subset));
            HighlightFormsNear(point);
            break;
        }
        case cdz::kPickPathNext:
        case cdz::kPickPathPrevious: {
            // Must pick the same set as ProcessMouseHits: the set before only for a previous path
            // at subset 0.
            const int pathSet = _mouseHits[0] == cdz::kPickPathNext || subset != 0 ? set : set - 1;
            if (std::shared_ptr<Performer> performer = prv_PathPerformerAt(h)) {
                // Skipping two names is sound because a performer was found, which needs a second
                // name.
                const std::vector<unsigned int> moveNames(_mouseHits.begin() + 2, _mouseHits.end());
                performer->MouseInput(pathSet, static_cast<int>(moveNames.size()), moveNames, &point);
                performer->MoveToSubsetStart(set, subset);
            }
            break;
        }
        default:
            break;
    }
    // Needed after every kind of step, since turning and scaling set positions after their own
    // call to MoveSelectionBy.
    CarryStagingLeavers(_leavingStagingArea);
    RefreshLargestStep();
}

// Closes the drag. The leavers are carried one last time before their list is cleared. Emptying
// _mouseHits also matters elsewhere: MoveSelectionBy takes an empty list to mean that no drag is
// under way.
void PerformerListSingleton::EndMouseInput() {
    int set = 1;
    int subset = 0;
    if (_mouseHits.empty() || !prv_IsAtSubsetStart(&set, &subset)) {
        return;
    }
    if (_mouseHits[0] == cdz::kPickExpandWidget) {
        EndScale();
    }
    // Let go over a form, they took its dots after the last drag step.
    CarryStagingLeavers(_leavingStagingArea);
    _leavingStagingArea.clear();
    _mouseHits.clear();
    RefreshLargestStep();
}

void PerformerListSingleton::HighlightFormsNear(const VECTOR3& point) {
    PerformerFormLinks::Get().HighlightFormsNear(point, _selection.GetCount());
}

// The centre handle shifts the widget, and the selection with it unless Ctrl alone is held. Any
// other handle turns the selected performers and writes their new places back.
void PerformerListSingleton::RotateWidget(const VECTOR3& point, int handle) {
    int subset = 0;
    const int set = PerformerSets()->GetCurrentSet(&subset);
    if (handle == WidgetRotate::PICK_CENTRE) {
        const VECTOR3 snapped = FieldView::Get().SnapToGrid(point);
        HighlightFormsNear(snapped);
        if (!PlsCtrlOnly()) {
            const VECTOR2 centre = _rotateWidget.GetCentre();
            // MoveSelectionBy shifts the widget by the same offset as the performers. A centre at
            // (4, 4) and a snapped point of (6, 5) move both by (2, 1).
            MoveSelectionBy(VECTOR3(snapped[0] - centre[0], snapped[1] - centre[1], 0.0f));
        }
        // Given no targets, because the performers have either moved already or are meant to stay.
        _rotateWidget.Drag(snapped, handle, nullptr);
        return;
    }
    std::vector<std::shared_ptr<Performer>> members;
    std::vector<VECTOR3> positions;
    for (int i = 0; i < _selection.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i);
        if (!performer) {
            wxLogWarning("PLS::RotateWidget performer doesn't exist: %i", i);
            continue;
        }
        // Performers and positions are added together and a missing performer is left out of both,
        // so the same index means the same performer in the loop at the end.
        members.push_back(performer);
        positions.push_back(performer->GetPositionAt(set, subset));
    }
    // Called for its staging work, after the positions to be turned have been read.
    MoveSelectionBy(VECTOR3());
    std::vector<VECTOR3*> targets;
    // Pointers are taken only when the vector is full, as a later push_back could move its
    // elements and leave them dangling.
    for (VECTOR3& p : positions) {
        targets.push_back(&p);
    }
    _rotateWidget.Drag(point, handle, &targets);
    for (size_t i = 0; i < members.size(); ++i) {
        members[i]->SetFieldPosition(positions[i], set, subset);
        members[i]->MoveToSubsetStart(set, subset);
    }
}

// Stores one position per place in the selection, with a filler for a missing performer, so that
// the indexes still match in ScaleSelection.
void PerformerListSingleton::BeginScale() {
    int subset = 0;
    const int set = PerformerSets()->GetCurrentSet(&subset);
    _expandWidget.SaveStart();
    _expandTargets.clear();
    for (int i = 0; i < _selection.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i);
        _expandTargets.push_back(performer ? performer->GetPositionAt(set, subset) : VECTOR3());
    }
    DrillListener::ShowReadout(DrillListener::Readout::Scale, "x: 100%  y: 100%");
}

// Scales a fresh copy of the stored positions, so steps do not multiply. A performer 10 away from
// the fixed side is at 11 when the drag reads 110% and at 12 when it reads 120%, not at 13.2.
void PerformerListSingleton::ScaleSelection(const VECTOR3& point, int handle) {
    int subset = 0;
    const int set = PerformerSets()->GetCurrentSet(&subset);
    // Every step scales the positions of the drag's start, never the previous step's.
    std::vector<VECTOR3> scaled = _expandTargets;
    std::vector<VECTOR3*> targets;
    for (VECTOR3& p : scaled) {
        targets.push_back(&p);
    }
    _expandWidget.Drag(point, handle, &targets, true);
    // Bounded by both sizes, because a performer added to the selection after BeginScale has no
    // starting position.
    for (int i = 0; i < _selection.GetCount() && i < static_cast<int>(scaled.size()); ++i) {
        if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
            performer->SetFieldPosition(scaled[i], set, subset);
            performer->MoveToSubsetStart(set, subset);
        }
    }
}

// With no stored positions, ScaleSelection moves no performer until BeginScale runs again.
void PerformerListSingleton::EndScale() { _expandTargets.clear(); }

// Moves the selection as a step of a drag, or alone when _mouseHits is empty. It records no edit
// itself. Called with a default offset, it serves to bring performers out of the staging area
// before they are turned or scaled.
void PerformerListSingleton::MoveSelectionBy(const VECTOR3& offset) {
    if (_selection.IsEmpty()) {
        return;
    }
    // A drag keeps those who left the staging area for its later steps; a move of its own not.
    const StagingLeavers leaving = prv_OffsetSelection(offset);
    // Added to the earlier steps' leavers, who still have to be carried along.
    _leavingStagingArea.insert(_leavingStagingArea.end(), leaving.begin(), leaving.end());
    CarryStagingLeavers(_leavingStagingArea);
    if (_mouseHits.empty()) {
        _leavingStagingArea.clear();
    }
    PerformerFormLinks::Get().TidyBullPen();
}

void PerformerListSingleton::MoveSelected(const VECTOR3& offset) {
    if (_selection.IsEmpty()) {
        return;
    }
    // Opened before the selection stops at the subset, so that its undo takes those stops away.
    std::unique_ptr<EditRecorder::OpenMove> move = BeginSelectionMove();
    // Its own leavers only: a drag's, kept until its release, are none of this move's business.
    CarryStagingLeavers(prv_OffsetSelection(offset));
    // BeginSelectionMove may give null; the selection has moved all the same and there is just
    // nothing to commit. The commit follows the move, so that the new positions are part of it.
    if (move) {
        move->Commit();
    }
    PerformerFormLinks::Get().TidyBullPen();
    RefreshLargestStep();
}

// Releases the selection from the staging area before shifting it and returns those who left,
// leaving the caller to decide how long to keep them. The three widgets take the same offset, so
// they stay in place relative to the performers.
PerformerListSingleton::StagingLeavers PerformerListSingleton::prv_OffsetSelection(const VECTOR3& offset) {
    int subset = 0;
    const int set = PerformerSets()->GetCurrentSet(&subset);
    StagingLeavers leaving = ReleaseFromBullPen(&_selection, set, subset);
    for (int i = 0; i < _selection.GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = _selection.GetPerformerAt(i)) {
            performer->OffsetPosition(offset, set, subset);
        }
    }
    _rotateWidget.MoveBy(offset);
    _expandWidget.MoveBy(offset);
    _slantWidget.MoveBy(offset);
    return leaving;
}

void PerformerListSingleton::MouseOver(int count, const int* names) {
    _hoverGroups.assign(names, names + count);
    // Reset before the count is looked at, so moving onto empty field also drops the group hovered
    // over last.
    _selectedGroup[0] = _selectedGroup[1] = -1;
    if (count <= 0) {
        return;
    }
    if (names[0] == cdz::kPickPerformer && count > 1 && names[1] >= 0 && names[1] < GetPerformerCount()) {
        const std::shared_ptr<Performer>& performer = _performers[names[1]];
        FieldView& view = FieldView::Get();
        // Tests for Shift among the modifiers, so other keys may be held as well, unlike the exact
        // test for Ctrl.
        if ((view.GetModifiers() & wxMOD_SHIFT) != 0 && view.IsLeftButtonDown()) {
            // Sweeping over performers with Shift and the left button paints a selection.
            if (!performer->IsSelected()) {
                SelectPerformer(performer->GetName(), false);
            }
            UpdateSelectionBounds(true, true);
            return;
        }
        ModifierKeySettings::Instance()->SetCurrentContext("Performer", wxString::FromUTF8(performer->GetName()));
    } else if (names[0] == cdz::kPickPerformerGroup) {
        // While a tool is picking groups it is only told that the mouse is over one, and
        // _selectedGroup stays at -1.
        if (ToolHandOver::Get().GetToolMode() == cdz::kToolModeGroupPicking) {
            ToolHandOver::Get().SetOverGroup(true);
        } else if (count > 2) {
            // The same two numbers that ProcessMouseHits uses for a group: the registry, then the
            // index in it.
            _selectedGroup[0] = static_cast<short>(names[1]);
            _selectedGroup[1] = static_cast<short>(names[2]);
        }
    }
}

// Undoes what MouseOver set for groups. The tool is told only in group picking mode, the one mode
// in which MouseOver sets that flag.
void PerformerListSingleton::ClearHoverGroups() {
    _hoverGroups.clear();
    _selectedGroup[0] = _selectedGroup[1] = -1;
    if (ToolHandOver::Get().GetToolMode() == cdz::kToolModeGroupPicking) {
        ToolHandOver::Get().SetOverGroup(false);
    }
}
