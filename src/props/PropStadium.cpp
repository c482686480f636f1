/*
 * Builds a stadium from three models set up once in the constructor, drawing each of them several
 * times at mirrored places. Depth testing is on while they are drawn and is left off afterwards,
 * whatever it was before.
 */
#include "props/PropStadium.h"

#include "foundation/Painter.h"
#include "props/PropSetDrawing.h"

PropStadium::PropStadium() {
    cdz::props::MakeModelProp(_side, "data/Extras/StadiumSide.cfg");
    cdz::props::MakeModelProp(_end, "data/Extras/StadiumEnd.cfg");
    cdz::props::MakeModelProp(_lights, "data/Extras/Lights/StadiumLights.cfg");
}

int PropStadium::Draw(unsigned int /*renderMode*/) {
    Painter& painter = Painter::Get();
    painter.DepthTest(true);
    cdz::props::DrawPropAt(_side, 0, -19, -90, Painter::kRender);
    cdz::props::DrawPropAt(_side, 0, 19, 90, Painter::kRender);
    cdz::props::DrawPropAt(_end, 30, 0, -90, Painter::kRender);
    cdz::props::DrawPropAt(_end, -30, 0, 90, Painter::kRender);
    for (float x : {-20.0f, 0.0f, 20.0f}) {
        cdz::props::DrawPropAt(_lights, x, 28, 90, Painter::kRender);
        cdz::props::DrawPropAt(_lights, x, -28, -90, Painter::kRender);
    }
    painter.DepthTest(false);
    // Two sides, two ends and three pairs of lights: 2 + 2 + 3 * 2 = 10, to be kept in step with
    // the calls above.
    return 10;
}
