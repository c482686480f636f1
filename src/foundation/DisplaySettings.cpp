/*
 * Stores a changed canvas or grid setting, then has the shared FieldView rebuild what depends on
 * it. The value is stored first, so a rebuild that reads it finds the new one.
 */
#include "foundation/DisplaySettings.h"

#include "foundation/FieldView.h"
#include "foundation/Ids.h"

void DisplaySettings::SetCanvasTextureType(int type) {
    _canvasTextureType = type;
    FieldView& view = FieldView::Get();
    view.CreateSkyboxTextures();
    view.CreateField();
    view.CreateGrid();
}

void DisplaySettings::SetCanvasTexturesEnabled(bool enabled) {
    _canvasTextures = enabled;
    // The print layout draws no field textures: nothing to rebuild there.
    FieldView& view = FieldView::Get();
    if (view.GetViewMode() != cdz::kViewPrintLayout) {
        view.CreateField();
    }
}

void DisplaySettings::SetShowGrid(bool show) {
    _showGrid = show;
    FieldView::Get().CreateGrid();
}
