#include "undo/UAChangePath.h"

#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/log.h>

namespace {

std::vector<std::shared_ptr<MotionObject>> CloneMoves(const std::vector<std::shared_ptr<MotionObject>>& moves) {
    std::vector<std::shared_ptr<MotionObject>> clones;
    clones.reserve(moves.size());
    for (const auto& move : moves) {
        if (move) {
            clones.push_back(move->Clone());
        }
    }
    return clones;
}

}  // namespace

UAChangePath::UAChangePath(int set, int subset, PerformerGroup* group) : _set(set), _subset(subset) {
    if (!group) {
        return;
    }
    for (int i = 0; i < group->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        PerformerSetData* data = performer->GetSetData(set);
        _names.push_back(performer->GetName());
        _positions.push_back(performer->GetPositionAt(set, subset));
        _moves.push_back(data ? CloneMoves(data->GetMotionControl()->GetMoveList()) : MoveList());
    }
}

UAChangePath::~UAChangePath() = default;

void UAChangePath::Apply(bool keepCurrent) {
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndSubset(_set, _subset, 0);
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (size_t i = 0; i < _names.size(); ++i) {
        std::shared_ptr<Performer> performer = list->GetPerformerByName(_names[i]);
        if (!performer) {
            wxLogWarning("UAChangePath::HandleUndo performer with name %s doesn't exist",
                         wxString::FromUTF8(_names[i]));
            continue;
        }
        PerformerSetData* data = performer->GetSetData(_set);
        if (!data) {
            wxLogError("UAChangePath::HandleUndo() performer doesn't have set %i", _set);
            continue;
        }
        MoveList& live = data->GetMotionControl()->GetMoveList();
        MoveList current;
        if (keepCurrent) {
            current = CloneMoves(live);
        }
        // The performer gets clones: the record never shares a move with the drill.
        live = CloneMoves(_moves[i]);
        VECTOR3 position;
        if (keepCurrent) {
            _moves[i] = std::move(current);
            position = performer->GetPositionAt(_set, _subset);
        }
        performer->SetFieldPosition(_positions[i], _set, _subset);
        performer->UpdateCurrentPosition(_set, 0);
        if (keepCurrent) {
            _positions[i] = position;
        }
    }
    list->UpdateSelectionBounds(true, true);
}
