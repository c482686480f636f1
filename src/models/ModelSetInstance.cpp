/*
 * Keeps what one body shows as plain names, so that the state exists without the halves and
 * outlasts their replacement. The flag and drum set are looked up by name in their singletons at
 * each call, and no pointer to them is held.
 */
#include "models/ModelSetInstance.h"

#include "models/CallyModel.h"
#include "models/DrumSet.h"
#include "models/DrumSetSingleton.h"
#include "models/Flag.h"
#include "models/FlagSingleton.h"
#include "models/ModelGroup.h"

#include <cal3d/cal3d.h>

#include <utility>

namespace {
int gLastInstanceSerial = 0;
}

ModelSetInstance::ModelSetInstance() : _serial(++gLastInstanceSerial) {}

ModelSetInstance::~ModelSetInstance() {
    _bottom.reset();
    _top.reset();
}

// Null leaves the earlier name in place.
void ModelSetInstance::SetFlag(const Flag* flag) {
    if (flag != nullptr) {
        _flagName = flag->GetName();
    }
}

void ModelSetInstance::SetDrumSet(const DrumSet* drumSet) {
    if (drumSet != nullptr) {
        _drumSetName = drumSet->GetName();
    }
}

Flag* ModelSetInstance::GetFlag() const { return FlagSingleton::Instance()->GetLoadedFlag(_flagName); }

DrumSet* ModelSetInstance::GetDrumSet() const { return DrumSetSingleton::Instance()->GetLoadedDrumSet(_drumSetName); }

// New halves have taken no equipment yet, so the record of it is emptied with the swap.
void ModelSetInstance::SetModels(std::unique_ptr<CallyModel> top, std::unique_ptr<CallyModel> bottom) {
    _bottom = std::move(bottom);
    _top = std::move(top);
    _takenEquipment.clear();
}

void ModelSetInstance::prv_Dress() {
    // Owed no more before the group dresses: it takes the halves itself meanwhile.
    ModelGroup* group = std::exchange(_dresser, nullptr);
    group->Dress(*this);
}

void ModelSetInstance::PruneActions() {
    if (!_top) {
        _actions.clear();
        return;
    }
    // The steps owed are taken first, since the states read below depend on them.
    _top->CatchUp();
    auto& list = _top->getCalModel()->getMixer()->getAnimationActionList();
    // Runs from the end so that an erase shifts only entries already checked. The first mixer
    // action of the same name decides; a name without one is dropped.
    for (int i = static_cast<int>(_actions.size()) - 1; i >= 0; --i) {
        const std::string name(_actions[i].mb_str());
        bool keep = false;
        for (CalAnimationAction* action : list) {
            CalCoreAnimation* core = action->getCoreAnimation();
            if (core != nullptr && core->getName() == name) {
                const int state = action->getState();
                keep = state != 0 && state != 5 && state != 6;
                break;
            }
        }
        if (!keep) {
            _actions.erase(_actions.begin() + i);
        }
    }
}
