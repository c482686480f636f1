/*
 * Inserts or removes a subset by exchanging the captured drill structure with the drill's, then
 * selects a subset to suit.
 */
#include "undo/UACreateSubset.h"

#include "sets/DrillSetListSingleton.h"

UACreateSubset::UACreateSubset(int set, int subset, int /*startCount*/, bool exists)
    : _set(set), _subset(subset), _exists(exists) {
    _other.Capture();
}

UACreateSubset::~UACreateSubset() = default;

void UACreateSubset::HandleUndo() {
    _other.SwapWithDrill();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (_exists) {
        // The subset is gone now, so subset 3 selects 2, while 1 and 0 both select 0.
        sets->SetCurrentSetAndSubset(_set, _subset - 1 > 0 ? _subset - 1 : 0, 0);
    } else {
        sets->SetCurrentSetAndSubset(_set, _subset, 0);
    }
    _exists = !_exists;
}
