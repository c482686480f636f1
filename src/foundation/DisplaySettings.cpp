#include "foundation/DisplaySettings.h"

#include "app/DrillFrame.h"
#include "timeline/PanelMain.h"
#include "view/GUI.h"

void DisplaySettings::SetCanvasTextureType(int type) {
    _canvasTextureType = type;
    Gui* gui = Gui::Instance();
    gui->CreateSkyboxTextures();
    gui->CreateField();
    gui->CreateGrid();
}

void DisplaySettings::SetCanvasTexturesEnabled(bool enabled) {
    _canvasTextures = enabled;
    // The print layout draws no field textures: nothing to rebuild there.
    DrillFrame* frame = GetDrillFrame();
    const bool printLayout =
        frame != nullptr && frame->GetPanelMain() != nullptr && frame->GetPanelMain()->GetViewMode() == 700;
    if (!printLayout) {
        Gui::Instance()->CreateField();
    }
}

void DisplaySettings::SetShowGrid(bool show) {
    _showGrid = show;
    Gui::Instance()->CreateGrid();
}
