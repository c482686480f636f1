#include "timeline/DrillMediaCtrl.h"

namespace {
DrillMediaCtrl* gDrillMediaCtrlInstance = nullptr;
}

DrillMediaCtrl* DrillMediaCtrl::Instance() {
    if (gDrillMediaCtrlInstance == nullptr) {
        gDrillMediaCtrlInstance = new DrillMediaCtrl;
    }
    return gDrillMediaCtrlInstance;
}

void DrillMediaCtrl::DeleteInstance() {
    delete gDrillMediaCtrlInstance;
    gDrillMediaCtrlInstance = nullptr;
}
