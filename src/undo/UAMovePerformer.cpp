/*
 * Records position, form, dot and label of a group of performers at one set and subset, and
 * exchanges that record with the live drill at each step. SetAll has to run before the move, since
 * it reads the state to go back to; SetNewDotData runs after it and adds the form and dot the move
 * led to. HandleUndo writes one side and keeps the other in the same fields, so one routine serves
 * both undo and redo. Performers without a stop at the subset go through the whole-set records in
 * _setsWithoutStop instead.
 */
#include "undo/UAMovePerformer.h"

#include "forms/BullPen.h"
#include "forms/Form.h"
#include "foundation/FieldView.h"
#include "foundation/DebugTextStream.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "undo/PerformerNames.h"
#include "undo/UAChangeForm.h"

#include <wx/log.h>

UAMovePerformer::UAMovePerformer() { SetTypeName("UAMovePerformer"); }

UAMovePerformer::UAMovePerformer(int set, int subset, PerformerGroup* group) : UAMovePerformer() {
    SetAll(set, subset, group);
}

UAMovePerformer::~UAMovePerformer() = default;

void UAMovePerformer::SetAll(int set, int subset, PerformerGroup* group) {
    _set = set;
    _subset = subset;
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // The set and subset are stored even when this check fails, but no performer is recorded.
    // HandleUndo tests the same range, so the step changes nothing while the set is missing.
    if (set < 1 || set > sets->GetNumberOfSets()) {
        wxLogError("UAMovePerformer::SetAll drillSet '%i' doesn't exist", set);
        return;
    }
    if (!group) {
        return;
    }
    DrillSet* drillSet = sets->GetDrillSetAt(set);
    std::vector<std::string> withoutStop;
    for (int i = 0; i < group->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        DotData data;
        // Subset 0 takes the full record below without this test. At a later subset a performer
        // with no stop gets only the flag and an empty record, because its state there is held by
        // the whole-set capture.
        if (subset != 0 && !performer->HasSubset(set, subset)) {
            data.addsStop = true;
            withoutStop.push_back(performer->GetName());
            _records[performer->GetName()] = data;
            continue;
        }
        data.position = performer->GetPositionAt(set, subset);
        data.formName = performer->GetFormName(set, subset);
        if (std::shared_ptr<Form> form = drillSet->GetFormByName(data.formName)) {
            data.dotIndex = form->GetDotIndexOfPerformer(performer->GetName());
        }
        data.labelDirection = performer->GetLabelDirection(set, subset);
        data.labelLength = performer->GetLabelLength(set, subset);
        // A performer this move takes out of its staging row, by the rule every edit follows.
        const bool staged = PerformerListSingleton::LeavesStagingRowAt(*performer, set, subset);
        _tookFromPen = _tookFromPen || staged;
        if (staged) {
            data.laterPlaces = performer->GetLaterPlacesOnFirstSpot();
        }
        _records[performer->GetName()] = data;
    }
    _setsWithoutStop.Capture(withoutStop, set, set);
    // The pen closes up once they leave it: its rows as they stand now are what undo gives back.
    // Kept or not, the move lays the rows out again, which places their handles for today's view.
    if (const BullPen* pen = FieldView::Get().GetBullPen()) {
        if (_tookFromPen) {
            _penRows = pen->GetRowDots();
        }
        _penHandles = pen->GetRowHandles();
    }
}

// A later call replaces the earlier form change, and a null form leaves none attached.
void UAMovePerformer::AttachFormChange(const std::shared_ptr<Form>& form) {
    _formChange.reset();
    if (form) {
        _formChange = std::make_unique<UAChangeForm>(form);
    }
}

void UAMovePerformer::SetNewDotData(PerformerGroup* group) {
    if (!group) {
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    for (int i = 0; i < group->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        auto found = _records.find(performer->GetName());
        // Performers that SetAll did not record have no earlier state to pair with, so they are
        // passed over.
        if (found == _records.end()) {
            continue;
        }
        DotData& data = found->second;
        data._newFormName = performer->GetFormName(_set, _subset);
        GetDebugTextStream() << "itr->second._newFormName: " << wxString::FromUTF8(data._newFormName) << "\n";
        if (_set >= 1 && _set <= sets->GetNumberOfSets()) {
            DrillSet* drillSet = sets->GetDrillSetAt(_set);
            drillSet->SetCurrentSubset(_subset);
            if (std::shared_ptr<Form> form = drillSet->GetFormByName(data._newFormName)) {
                data.newDotIndex = form->GetDotIndexOfPerformer(performer->GetName());
            } else {
                data.newDotIndex = -1;
                wxLogWarning("UAMovePerformer::SetNewDotData form doesn't exist");
            }
        }
    }
}

void UAMovePerformer::HandleUndo() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    // Positions written into a set that is gone would land in another set's data.
    if (_set < 1 || _set > sets->GetNumberOfSets()) {
        wxLogError("UAMovePerformer::HandleUndo drill set does not exist: %i", _set);
        return;
    }
    sets->SetCurrentSetAndSubset(_set, _subset, 0);
    const int start = sets->GetSubsetStartCount(_set, _subset, 0);
    PerformerNames names;
    for (const auto& [name, data] : _records) {
        names.Add(name);
    }
    std::unique_ptr<PerformerGroup> group = names.MakeGroup();
    BullPen* pen = FieldView::Get().GetBullPen();
    std::vector<std::vector<std::string>> penRowsNow;
    std::vector<WidgetRotate> penHandlesNow;
    // The pen is read before anything below changes it: these rows and handles become the stored
    // side once the old ones have been put back.
    if (pen != nullptr) {
        if (_tookFromPen) {
            penRowsNow = pen->GetRowDots();
        }
        penHandlesNow = pen->GetRowHandles();
    }
    list->ReleaseFromBullPen(group.get(), _set, _subset);
    // The form change runs ahead of the loop, which then places performers by dot index on the
    // form as it stands on this side of the step.
    if (_formChange) {
        _formChange->HandleUndo();
    }
    _setsWithoutStop.Swap();
    for (auto& [name, data] : _records) {
        std::shared_ptr<Performer> performer = list->GetPerformerByName(name);
        if (!performer) {
            continue;
        }
        if (data.addsStop) {
            // Its set is back as it was; the dot it had there names it again.
            if (std::shared_ptr<Form> form = sets->GetDrillSetAt(_set)->GetFormByName(data.formName)) {
                form->PlacePerformerAt(name, data.dotIndex);
            }
            performer->UpdateCurrentPosition(_set, start);
            std::swap(data.formName, data._newFormName);
            std::swap(data.dotIndex, data.newDotIndex);
            continue;
        }
        performer->AddSubset(_set, _subset, start);
        const VECTOR3 current = performer->GetPositionAt(_set, _subset);
        // Decided once, on the first step, while the moved positions are still live. If the
        // performer now stands at a new spot and also stands there at sets 5 and 6, its later
        // places, the move took them along and the result is 1. One later place that differs, or
        // no change of position, gives 0, and those places are then left alone by this and later
        // steps.
        if (data.carriesLaterPlaces < 0 && !data.laterPlaces.empty()) {
            bool along = !(current == data.position);
            for (const auto& [laterSet, laterSubset] : data.laterPlaces) {
                along = along && performer->GetPositionAt(laterSet, laterSubset) == current;
            }
            data.carriesLaterPlaces = along ? 1 : 0;
        }
        performer->SetFieldPosition(data.position, _set, _subset);
        if (std::shared_ptr<Form> form = sets->GetDrillSetAt(_set)->GetFormByName(data.formName)) {
            // The dot names the performer and the performer its form: both come back.
            form->PlacePerformerAt(name, data.dotIndex);
            if (PerformerSetData* setData = performer->GetSetData(_set)) {
                setData->SetFormName(data.formName, _subset);
            }
        }
        // The live label is read before it is overwritten, then stored as the value for the next
        // step.
        const VECTOR2 direction = performer->GetLabelDirection(_set, _subset);
        const float length = performer->GetLabelLength(_set, _subset);
        performer->SetLabelVector(data.labelDirection, data.labelLength, _set, _subset);
        data.labelDirection = direction;
        data.labelLength = length;
        // This has to follow SetFieldPosition, because the position just written is the one copied
        // to the later places. On a redo the same loop carries the moved position forward again.
        if (data.carriesLaterPlaces == 1) {
            for (const auto& [laterSet, laterSubset] : data.laterPlaces) {
                performer->CopyPosition(_set, _subset, laterSet, laterSubset);
            }
        }
        performer->UpdateCurrentPosition(_set, start);
        data.position = current;
        // With dot 3 before the move and dot 7 after it, the undo places the performer on 3 and
        // this swap leaves 7 in dotIndex for the redo.
        std::swap(data.formName, data._newFormName);
        std::swap(data.dotIndex, data.newDotIndex);
    }
    if (pen != nullptr) {
        // Rows are exchanged only if a performer left the pen; otherwise just the handles are.
        if (_tookFromPen) {
            pen->RestoreRows(_penRows, _penHandles);
            _penRows = std::move(penRowsNow);
        } else {
            pen->SetRowHandles(_penHandles);
        }
        _penHandles = std::move(penHandlesNow);
    }
    list->UpdateSelectionBounds(true, true);
}
