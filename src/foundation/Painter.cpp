#include "foundation/Painter.h"

namespace {
Painter gBlankPainter;
Painter* gPainter = &gBlankPainter;
}  // namespace

Painter& Painter::Get() { return *gPainter; }

void Painter::Set(Painter* painter) { gPainter = painter != nullptr ? painter : &gBlankPainter; }
