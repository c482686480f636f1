#include "printing/DrillPanel.h"

#include "sets/DrillSetListSingleton.h"

void DrillPanel::SetDrillSet(int set) { _drillSet = DrillSetListSingleton::GetInstance()->GetDrillSetAt(set); }
