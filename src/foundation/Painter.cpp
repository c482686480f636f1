/*
 * Reads and replaces the canvas painter in use through its ServiceSlot.
 */
#include "foundation/Painter.h"

#include "foundation/ServiceSlot.h"

Painter& Painter::Get() { return ServiceSlot<Painter>::Get(); }

void Painter::Set(Painter* painter) { ServiceSlot<Painter>::Set(painter); }
