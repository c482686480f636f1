#include "view/CanvasTools.h"

namespace {
// Constant-initialised: the tools install their maker from a static initialiser.
CanvasTools::Maker gCanvasToolsMaker = nullptr;
}  // namespace

CanvasTools* CanvasTools::Instance() { return gCanvasToolsMaker != nullptr ? gCanvasToolsMaker() : nullptr; }

void CanvasTools::SetMaker(Maker maker) { gCanvasToolsMaker = maker; }
