/*
 * Forwards access to the page painter in use to its ServiceSlot.
 */
#include "foundation/PagePainter.h"

#include "foundation/ServiceSlot.h"

PagePainter& PagePainter::Get() { return ServiceSlot<PagePainter>::Get(); }

void PagePainter::Set(PagePainter* painter) { ServiceSlot<PagePainter>::Set(painter); }
