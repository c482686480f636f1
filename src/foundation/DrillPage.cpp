/*
 * Supplies the default page geometry and reaches the page in use through ServiceSlot.
 */
#include "foundation/DrillPage.h"

#include "foundation/PagePainter.h"
#include "foundation/ServiceSlot.h"

#include <cmath>

DrillPage& DrillPage::Get() { return ServiceSlot<DrillPage>::Get(); }

void DrillPage::Set(DrillPage* page) { ServiceSlot<DrillPage>::Set(page); }

wxPoint DrillPage::FieldToPagePoint(float x, float y) const {
    const wxPoint offset = PagePainter::Get().GetCanvasImageOffset();
    // With a zero offset, field point (1.5, 2) lands at (150, -200); the offset is in page units,
    // so it is added after scaling.
    return wxPoint(int(std::lround(x * 100.0f)) + offset.x, int(std::lround(-y * 100.0f)) + offset.y);
}

wxSize DrillPage::PageToPixels(float width, float height) const {
    return wxSize(int(std::lround(width * 100.0f)), int(std::lround(height * 100.0f)));
}
