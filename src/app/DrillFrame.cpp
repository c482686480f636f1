#include "app/DrillFrame.h"

#include "timeline/PanelMain.h"

namespace {
DrillFrame* gDrillFrame = nullptr;
}

DrillFrame::DrillFrame()
    : wxFrame(nullptr, wxID_ANY, "Cadenzia", wxDefaultPosition, wxSize(980, 750)), _panelMain(new PanelMain) {
    gDrillFrame = this;
}

DrillFrame::~DrillFrame() {
    delete _panelMain;
    if (gDrillFrame == this) {
        gDrillFrame = nullptr;
    }
}

DrillFrame* GetDrillFrame() { return gDrillFrame; }
