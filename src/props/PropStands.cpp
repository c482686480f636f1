#include "props/PropStands.h"

#include "foundation/Painter.h"
#include "props/PropSetDrawing.h"

PropStands::PropStands() { cdz::props::MakeModelProp(_stands, "data/Extras/Stands.cfg"); }

// The mode of the pass is not used: the stands are never picked.
int PropStands::Draw(unsigned int /*renderMode*/) {
    Painter& painter = Painter::Get();
    painter.DepthTest(true);
    cdz::props::DrawPropAt(_stands, 0, -16, -90, Painter::kRender);
    cdz::props::DrawPropAt(_stands, 0, 16, 90, Painter::kRender);
    painter.DepthTest(false);
    return 2;
}
