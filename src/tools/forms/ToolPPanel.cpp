/*
 * Shows and edits the curve a performer follows in one subset, and evens out the paths of the
 * selected performers over a timeline range. prv_LoadPath looks up the curve for _performer, _set
 * and _subset, puts it in edit mode and keeps it in _path, which stays null when there is none.
 * Segment edits go through prv_EditPath, which records undo, changes the curve, recalculates the
 * move and refreshes the views. After the set or subset changes, prv_LoadPath has to run before
 * UpdateToolDisplay, because the display is drawn from _path.
 */
#include "tools/forms/ToolPPanel.h"

#include "view/FrameAccess.h"
#include "motion/Bezier.h"
#include "motion/MOBezier.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelTimeline.h"
#include "sets/SetCountRange.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "undo/UAChangePath.h"
#include "undo/UASmoothPaths.h"
#include "undo/UndoSingleton.h"

#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

wxBEGIN_EVENT_TABLE(ToolPPanel, ToolPanel)
    EVT_BUTTON(ToolPPanel::ID_DELETE, ToolPPanel::OnButtonDeleteSegment)
    EVT_BUTTON(ToolPPanel::ID_SPLIT, ToolPPanel::OnButtonSplitSegment)
    EVT_BUTTON(ToolPPanel::ID_SET_TO_ALL, ToolPPanel::OnButtonSetToAllSegments)
    EVT_BUTTON(ToolPPanel::ID_NEXT, ToolPPanel::OnButtonNext)
    EVT_BUTTON(ToolPPanel::ID_PREVIOUS, ToolPPanel::OnButtonPrevious)
    EVT_RADIOBUTTON(ToolPPanel::ID_CURVE, ToolPPanel::OnRadioCurve)
    EVT_RADIOBUTTON(ToolPPanel::ID_LINE, ToolPPanel::OnRadioLine)
    EVT_COMBOBOX(ToolPPanel::ID_SEGMENT, ToolPPanel::OnComboSegment)
    EVT_CHECKBOX(ToolPPanel::ID_AUTO_ADJUST, ToolPPanel::OnCheckAutoAdjust)
wxEND_EVENT_TABLE()

namespace {

// Segment types as passed to and read from Bezier.
const int kPathLine = 2;
const int kPathCurve = 3;

}  // namespace

ToolPPanel::ToolPPanel(wxWindow* parent) : ToolPanel(parent, true) {
    _drillSetList = DrillSetListSingleton::GetInstance();
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        // The range stays ordered while the panel smooths over it.
        timeline->GetPlaybackRange().SetUnordered(false);
    }
    CreateSection0(_("Global Properties"));
    wxBoxSizer* global = GetSectionSizer(0);
    global->Add(new myStaticText(this, wxID_ANY, _("Selection:")), 0, wxALL, 5);
    _performerLabel = new myStaticText(this, ID_PERFORMER, _("Performer: ") + _("None"));
    global->Add(_performerLabel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _setLabel = new myStaticText(this, ID_SET_LABEL, wxString::Format("%s%i%s%i", _("Set: "), 1, _(", subset: "), 0),
                                 wxDefaultPosition, wxSize(100, 18), wxALIGN_CENTER_HORIZONTAL | wxST_NO_AUTORESIZE);
    global->Add(_setLabel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    _previousButton = new myPropertiesButtonHalf(this, ID_PREVIOUS, _("<-"));
    _nextButton = new myPropertiesButtonHalf(this, ID_NEXT, _("->"));
    arrows->Add(_previousButton);
    arrows->Add(_nextButton);
    global->Add(arrows, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    prv_CreateSegmentSection();

    CreateSection2(_("Smooth Paths"));
    wxBoxSizer* smooth = GetSectionSizer(2);
    const wxString help = "*" + _("Smooth Paths over") + "\n" + _("Multiple Sets.") + "\n" + _("Use the Multi-Range") +
                          "\n" + _("Sliders in the Timeline") + "\n" + _("to Set the Begin") + "\n" +
                          _("and End points.");
    _smoothHelpText = new myStaticText(this, wxID_ANY, help, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTER_HORIZONTAL);
    wxFont bold = _smoothHelpText->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    _smoothHelpText->SetFont(bold);
    _smoothHelpText->Wrap(140);
    smooth->Add(_smoothHelpText, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _rangeDisplay.Build(this, smooth, true, true, false);
    _smoothButton = new myPropertiesButton(this, ID_SMOOTH, _("Smooth Paths"));
    smooth->Add(_smoothButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    AddSectionsToSizer();
    // Needs the widgets above: loading expands or collapses the segment section, and the display
    // update writes to the labels, the combo box and the check box.
    prv_LoadPath();
    UpdateToolDisplay();
    _smoothButton->Bind(wxEVT_BUTTON, &ToolPPanel::OnButtonSmoothPaths, this);
}

ToolPPanel::~ToolPPanel() {
    // The curve belongs to the performer's move and can outlive the panel, so it must not be left
    // in edit mode.
    if (_path) {
        _path->SetNormalMode();
    }
    _performer.reset();
    // Counterpart of SetUnordered(false) in the constructor: the ordered range is meant for the
    // time the panel exists.
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        timeline->GetPlaybackRange().SetUnordered(true);
    }
    _smoothButton->Unbind(wxEVT_BUTTON, &ToolPPanel::OnButtonSmoothPaths, this);
}

wxBoxSizer* ToolPPanel::prv_CreateSegmentSection() {
    CreateSection1(_("Segment Properties"));
    wxBoxSizer* section = GetSectionSizer(1);
    section->Add(new myStaticText(this, wxID_ANY, _("Current Segment:")), 0, wxALL, 5);
    _segmentCombo = new wxComboBox(this, ID_SEGMENT, _("Segment"), wxDefaultPosition, wxSize(66, -1), 0, nullptr,
                                   wxCB_READONLY);
    section->Add(_segmentCombo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _lineRadio = new mySkinRadioButton(this, ID_LINE, _(" Line"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    _curveRadio = new mySkinRadioButton(this, ID_CURVE, _(" Curve"), wxDefaultPosition, wxDefaultSize, 0);
    section->Add(_lineRadio, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    section->Add(_curveRadio, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    _autoAdjustCheck = new mySkinCheckBox(this, ID_AUTO_ADJUST, _("Auto Adjust"));
    section->Add(_autoAdjustCheck, 0, wxALL, 5);
    section->Add(new myPropertiesButton(this, ID_SET_TO_ALL, _("Set to All Segments")), 0,
                 wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    section->Add(new myPropertiesButton(this, ID_SPLIT, _("Split Segment")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    section->Add(new myPropertiesButton(this, ID_DELETE, _("Delete Segment")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    return section;
}

void ToolPPanel::SetSetAndSubset(int set, int subset) {
    _set = set;
    _subset = subset;
    prv_LoadPath();
    UpdateToolDisplay();
}

// The old curve leaves edit mode before its pointer is dropped, so stepping through subsets does
// not leave a trail of curves in edit mode. A non-null _path also means that _performer is set,
// which the edit handlers rely on when they use _performer without a check.
void ToolPPanel::prv_LoadPath() {
    if (_path) {
        _path->SetNormalMode();
    }
    _path.reset();
    if (!_performer) {
        return;
    }
    PerformerSetData* data = _performer->GetSetData(_set);
    std::shared_ptr<MotionObject> move = data != nullptr ? data->GetMotionControl()->GetMOForSubset(_subset) : nullptr;
    auto curve = std::dynamic_pointer_cast<MOBezier>(move);
    // One test covers several cases: no data for the set, no move for the subset, a move that is
    // not a MOBezier, and a MOBezier without a curve. The cast turns a null or differently typed
    // move into null.
    if (!curve || !curve->GetBezier()) {
        CollapseSection1(false);
        return;
    }
    ExpandSection1();
    _path = curve->GetBezier();
    _path->SetEditMode();
}

void ToolPPanel::UpdateToolDisplay() {
    {
        // Holds back painting while the labels and the combo box are rebuilt. The inner block ends
        // the lock before Refresh and Update, so the finished panel is painted in one go.
        wxWindowUpdateLocker lock(this);
        wxString label = wxString::Format("%s%i", _("Set: "), _set);
        if (_subset > 0) {
            // Subset 0 is the set itself and gets no letter; 1 becomes A, 2 becomes B and so on.
            label += _(" Subset: ") + wxString(static_cast<char>('A' + _subset - 1));
        }
        _setLabel->SetLabel(label);
        _rangeDisplay.UpdateDisplay();
        if (_path) {
            ExpandSection1();
            _performerLabel->SetLabel(_("Performer: ") + wxString::FromUTF8(_performer->GetName()));
            _segmentCombo->Clear();
            // A path of n nodes has n - 1 segments. Four nodes give the entries 1, 2 and 3, at
            // combo indices 0, 1 and 2, so a combo index can be used directly as a segment index.
            for (int i = 1; i < _path->GetNodeCount(); ++i) {
                _segmentCombo->Append(wxString::Format("%i", i));
            }
            _segment = _path->GetSelectedSegment();
            // The curve's own selection may be negative or past the end. With 3 nodes the valid
            // segments are 0 and 1, so a selected 2 falls back to 0. This must be settled before
            // prv_UpdateSegmentType, which reads _segment.
            if (_segment < 0 || _segment >= _path->GetNodeCount() - 1) {
                _segment = 0;
                _path->SetSelectedSegment(0);
            }
            _segmentCombo->SetSelection(_segment);
            prv_UpdateSegmentType();
            _autoAdjustCheck->SetValue(_path->GetAutoSmooth());
        } else {
            CollapseSection1(true);
            _performerLabel->SetLabel(_("Performer: ") + _("None"));
        }
    }
    Refresh(false);
    Update();
}

void ToolPPanel::prv_UpdateSegmentType() {
    if (!_path) {
        return;
    }
    // A type other than these two leaves both radio buttons as they were.
    const int type = _path->GetSegmentType(_segment);
    if (type == kPathCurve) {
        _curveRadio->SetValue(true);
    } else if (type == kPathLine) {
        _lineRadio->SetValue(true);
    }
}

void ToolPPanel::CreatChangePathUndo() {
    if (!_performer) {
        wxLogError("ToolPPanel::CreateChangePathUndo - performer doesn't exist.");
        return;
    }
    // UAChangePath takes a group, so the single performer is wrapped in one. The group is local to
    // this method, so the action has to take what it needs before the method returns.
    PerformerGroup group("tempUAChangeGroup", false, false);
    group.Add(_performer);
    UndoSingleton::Instance()->AddAction(new UAChangePath(_set, _subset, &group));
}

// Frame for edits of the current curve; the callable only changes the curve itself. Undo is
// recorded first, while the old shape is still there, and the display comes last, because the edit
// may have changed the number of segments or the selected one. Without a curve nothing happens and
// no undo step is added.
template <class Edit>
void ToolPPanel::prv_EditPath(Edit edit) {
    if (!_path) {
        return;
    }
    CreatChangePathUndo();
    edit(*_path);
    // The move follows its curve: length and the performer's place on it.
    if (PerformerSetData* data = _performer->GetSetData(_set)) {
        data->GetMotionControl()->RecalculatePaths();
    }
    _performer->UpdateCurrentPosition(_drillSetList->GetCurrentSet(), _drillSetList->GetCurrentCount());
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

void ToolPPanel::OnRadioCurve(wxCommandEvent&) {
    if (_curveRadio->GetValue()) {
        prv_EditPath([this](Bezier& path) { path.SetSegmentTypeAfter(kPathCurve, _segment); });
    }
}

void ToolPPanel::OnRadioLine(wxCommandEvent&) {
    if (_lineRadio->GetValue()) {
        prv_EditPath([this](Bezier& path) { path.SetSegmentTypeAfter(kPathLine, _segment); });
    }
}

void ToolPPanel::OnButtonSetToAllSegments(wxCommandEvent&) {
    prv_EditPath([this](Bezier& path) { path.SetAllSegmentTypes(path.GetSegmentType(_segment)); });
}

void ToolPPanel::OnButtonSplitSegment(wxCommandEvent&) {
    prv_EditPath([this](Bezier& path) {
        path.SplitSegment(_segment);
        // Keeps the split index selected, so that UpdateToolDisplay shows that segment again.
        path.SetSelectedSegment(_segment);
    });
}

void ToolPPanel::OnButtonDeleteSegment(wxCommandEvent&) {
    if (!_path) {
        return;
    }
    int nextSet = _set;
    int nextSubset = _subset;
    // The move has to end where the performer stands at the next subset, so that position is
    // looked up before the curve changes. The current set and subset serve as starting values for
    // the result.
    _performer->GetNextSubset(_set, _subset, &nextSet, &nextSubset);
    const VECTOR3 target = _performer->GetPositionAt(nextSet, nextSubset);
    prv_EditPath([this, target](Bezier& path) {
        // A path of two nodes is a single segment and keeps both. Otherwise the node ending the
        // segment goes, and whichever node is then last is moved to the target. With 4 nodes and
        // segment 2, node 3 is deleted, node 2 becomes the end, and a selection still at 2 is set
        // to 1, the last of the two segments left.
        if (path.GetNodeCount() > 2) {
            path.DeleteNode(_segment + 1);
        }
        path.MoveNode(target[0], target[1], path.GetNodeCount() - 1, true);
        if (path.GetSelectedSegment() >= path.GetNodeCount() - 1) {
            path.SetSelectedSegment(path.GetNodeCount() - 2);
        }
    });
}

void ToolPPanel::OnCheckAutoAdjust(wxCommandEvent&) {
    if (!_path) {
        return;
    }
    CreatChangePathUndo();
    _path->SetAutoSmooth(_autoAdjustCheck->GetValue());
    UpdateToolDisplay();
    FrameAccess::RefreshFrameViews();
}

void ToolPPanel::OnComboSegment(wxCommandEvent&) {
    // Choosing a segment changes only the selection, not the shape, so no undo step is recorded.
    _segment = _segmentCombo->GetSelection();
    if (_path) {
        _path->SetSelectedSegment(_segment);
        FrameAccess::RefreshFrameViews();
    }
    prv_UpdateSegmentType();
}

// Makes the subset just stepped to the current one and shows its paths.
void ToolPPanel::prv_GoToSubset() {
    _drillSetList->SetCurrentSetAndSubset(_set, _subset, 0);
    prv_LoadPath();
    UpdateToolDisplay();
    FrameAccess::RefreshFrameViews();
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        timeline->UpdatePlaybackRange();
    }
}

void ToolPPanel::OnButtonPrevious(wxCommandEvent&) {
    _drillSetList->GetPreviousSubset(_set, _subset, &_set, &_subset);
    prv_GoToSubset();
}

void ToolPPanel::OnButtonNext(wxCommandEvent&) {
    _drillSetList->GetNextSubset(_set, _subset, &_set, &_subset);
    prv_GoToSubset();
}

void ToolPPanel::OnButtonSmoothPaths(wxCommandEvent&) {
    prv_SmoothPaths();
    const int set = _drillSetList->GetCurrentSet();
    _drillSetList->SetCurrentSetAndCount(set, _drillSetList->GetCurrentCount());
    // Smoothing can add and delete subsets, so the curve held until now may no longer be the one
    // for _set and _subset.
    prv_LoadPath();
    UpdateToolDisplay();
    FrameAccess::RefreshFrameViews();
}

// Places each selected performer on the straight line between the positions at the two ends of the
// range, in proportion to the counts elapsed, and straightens the moves between. For each
// performer it first deletes the subsets inside the range, then walks over the stops that remain
// and sets their positions.
void ToolPPanel::prv_SmoothPaths() {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    PerformerGroup* selection = list->GetSelection(false);
    PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline();
    if (selection == nullptr || selection->IsEmpty() || timeline == nullptr) {
        return;
    }
    const SetCountRange& range = timeline->GetPlaybackRange();
    // Start and end are copies, so they stay fixed even if the timeline's range changes while
    // subsets are added.
    const SetCountPosition start = range.GetStart();
    const SetCountPosition end = range.GetEnd();
    // An empty or reversed range ends here, before an undo step is recorded for it.
    if (!start.IsBefore(end)) {
        return;
    }
    // Recorded before the subsets are added at both ends, so that undo removes them too.
    UndoSingleton::Instance()->AddAction(new UASmoothPaths(start, end, selection));
    list->AddSubsetForGroup(start.set, start.subset, start.count, selection);
    list->AddSubsetForGroup(end.set, end.subset, end.count, selection);

    SetCountPosition beforeEnd = end;
    _drillSetList->GetPreviousSubsetPosition(beforeEnd);
    // The end directly follows the start, so there is no stop between them to place: straightening
    // the one move is enough.
    if (beforeEnd.set == start.set && beforeEnd.subset == start.subset) {
        for (int i = 0; i < selection->GetCount(); ++i) {
            std::shared_ptr<Performer> performer = selection->GetPerformerAt(i);
            if (performer && performer->GetSetData(start.set)) {
                performer->GetSetData(start.set)->GetMotionControl()->StraightenSubset(start.subset);
            }
        }
        return;
    }
    const int total = _drillSetList->GetCountsBetween(start.set, start.subset, end.set, end.subset);
    // The total is the divisor for each share below, so zero must not get through.
    if (total <= 0) {
        return;
    }
    for (int i = 0; i < selection->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = selection->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        // Inside the range only the set starts stay.
        SetCountPosition q(start.set, start.subset, _drillSetList->GetSubsetStartCount(start.set, start.subset, 0));
        // The counter bounds the walk even if AdvanceToNextSubset keeps succeeding without getting
        // to the end.
        for (int guard = _drillSetList->GetTotalSubsetCount(); guard > 0; --guard) {
            SetCountPosition next = q;
            if (!performer->AdvanceToNextSubset(next) || !next.IsBefore(end)) {
                break;
            }
            // After a deletion q stays put, so the next step finds whatever now follows it. From
            // set 2 with subset A, then set 3 with subset A, then the end at set 4: 2A is deleted,
            // q moves to 3, 3A is deleted, and set 4 stops the loop.
            if (next.subset > 0) {
                performer->DeleteSubset(next.set, next.subset);
            } else {
                q = next;
            }
        }
        // Both ends are read before positions are written, so all stops are measured against the
        // same line. The first stop has share 0 and is set to where it already was.
        const VECTOR3 a = performer->GetPositionAt(start.set, start.subset);
        const VECTOR3 b = performer->GetPositionAt(end.set, end.subset);
        const VECTOR3 d = b - a;
        SetCountPosition last = end;
        performer->StepBackToPreviousSubset(last);
        int elapsed = 0;
        q = SetCountPosition(start.set, start.subset, _drillSetList->GetSubsetStartCount(start.set, start.subset, 0));
        for (int guard = _drillSetList->GetTotalSubsetCount(); guard > 0 && q.IsBefore(end); --guard) {
            // With a total of 32 and sets of 8, 16 and 8 counts, the stops get the shares 0, 8/32
            // and 24/32. The end itself is not written, since the loop stops before it.
            const float share = static_cast<float>(elapsed) / static_cast<float>(total);
            const VECTOR3 point = a + d * share;
            if (PerformerSetData* data = performer->GetSetData(q.set)) {
                data->GetMotionControl()->StraightenSubset(q.subset);
            }
            performer->SetFieldPosition(point, q.set, q.subset);
            const int startInSet = _drillSetList->GetSubsetStartCount(q.set, q.subset, 0);
            if (q.set == last.set && q.subset == last.subset && end.subset > 0) {
                elapsed += _drillSetList->GetSubsetStartCount(end.set, end.subset, 0);
            } else {
                // A stop accounts for the rest of its set: one that begins at count 4 of a set of
                // 16 adds 12.
                elapsed += _drillSetList->GetCountsForSet(q.set) - startInSet;
            }
            SetCountPosition next = q;
            // A step that fails or stays on the same position ends the walk, as no further stop
            // can be reached.
            if (!performer->AdvanceToNextSubset(next) || next == q) {
                break;
            }
            q = next;
        }
    }
}
