/*
 * Draws the arena models in one shared frame, shifted in y and turned half round, with depth
 * testing and lighting on meanwhile and off afterwards. The arena and its outside are drawn on
 * each call, the ceiling only under a test of the view, and the returned count follows what was
 * drawn.
 */
#include "props/PropUDArena.h"

#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/Painter.h"
#include "props/PropSetDrawing.h"

#include <algorithm>

// The floor is loaded with the arena but not drawn: the canvas is the floor.
PropUDArena::PropUDArena() {
    cdz::props::MakeModelProp(_arena, "data/Extras/BasketballArena.cfg");
    cdz::props::MakeModelProp(_floor, "data/Extras/BasketballArenaFloor.cfg");
    cdz::props::MakeModelProp(_ceiling, "data/Extras/BasketballArenaCeiling.cfg");
    cdz::props::MakeModelProp(_outside, "data/Extras/BasketballArenaOutside.cfg");
}

int PropUDArena::Draw(unsigned int renderMode) {
    Painter& painter = Painter::Get();
    const FieldView& view = FieldView::Get();
    const VECTOR4 red(1.0f, 0.0f, 0.0f, 1.0f);
    int drawn = 0;
    painter.DepthTest(true);
    painter.PushMatrix();
    painter.Lighting(true);
    painter.Translate(0.0f, -0.65f, 0.0f);
    painter.Rotate(180.0f, 0.0f, 0.0f, 1.0f);
    auto draw = [&](Prop& prop) {
        painter.PushMatrix();
        prop.Draw3D(renderMode, false, red, 1.0f);
        painter.PopMatrix();
        ++drawn;
    };
    draw(_arena);
    if (view.GetCameraEye()[2] < 6.0f && view.GetViewMode() == cdz::kView3D) {
        draw(_ceiling);
    }
    const float zoom = view.GetCameraZoomFraction();
    // The model's alpha is set again only when the zoom has changed; the empty optional makes the
    // first draw set it.
    if (!_lastZoom || *_lastZoom != zoom) {
        _lastZoom = zoom;
        // A zoom of 0.04 or less gives 0, 0.14 gives 0.5, and 0.24 or more gives 1.
        _outsideAlpha = std::clamp(zoom * 5.0f - 0.2f, 0.0f, 1.0f);
        _outside.SetModelAlpha(_outsideAlpha);
    }
    draw(_outside);
    painter.Lighting(false);
    painter.PopMatrix();
    painter.DepthTest(false);
    return drawn;
}
