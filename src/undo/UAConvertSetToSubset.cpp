#include "undo/UAConvertSetToSubset.h"

#include "performers/Group.h"
#include "sets/DrillSetListSingleton.h"

#include <memory>

UAConvertSetToSubset::UAConvertSetToSubset(int set, int subset, bool merged, bool /*halt*/, Group* group)
    : _set(set), _subset(subset), _merged(merged) {
    std::unique_ptr<Group> owned(group);
    _other.Capture();
}

UAConvertSetToSubset::~UAConvertSetToSubset() = default;

void UAConvertSetToSubset::HandleUndo() {
    _other.SwapWithDrill();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // Where the conversion left the current position: the merged subset or the split-off set.
    if (_merged) {
        sets->SetCurrentSetAndSubset(_set, _subset, 0);
    } else {
        sets->SetCurrentSetAndCount(_set, 0);
    }
    _merged = !_merged;
}
