#pragma once

#include <wx/gdicmn.h>

// What the drill model asks of the print-layout page: whether a page is going to
// the printer or to PDF, and where field points lie on it. The page window
// installs itself while it exists; the base class is a page at scale 1 whose
// field lies where the renderer's canvas offset puts it, never printing.
class DrillPage {
public:
    virtual ~DrillPage() = default;

    // The page in use, never null.
    static DrillPage& Get();
    // Installs a page (null restores the default); the caller keeps ownership.
    static void Set(DrillPage* page);

    virtual bool IsPrinting() const { return false; }
    // The page drawing point of a field point: 100 page units per field unit, y
    // pointing down, offset by the field's origin on the page.
    virtual wxPoint FieldToPagePoint(float x, float y) const;
    // The same point in the page window's pixels, after its scale, zoom and pan.
    virtual wxPoint FieldToScreenPoint(float x, float y) const { return FieldToPagePoint(x, y); }
    // A size in field units in the page window's pixels.
    virtual wxSize PageToPixels(float width, float height) const;
};
