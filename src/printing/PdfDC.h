#pragma once

#include "foundation/PagePainter.h"

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/string.h>

#include <functional>

// A device context that writes vector PDF through cairo: lines and marks as
// paths, text as text in embedded fonts, one page per StartPage/EndPage. It
// measures in pixels of 96 to the inch, as a screen does, so a page drawn on
// it comes out at the screen's proportions and text sizes. The file is
// written beside its target and moved into place only when the whole
// document has been written; on any failure, or when stopped, the target stays
// as it was.
class PdfDC : public wxDC, public PictureAtDevicePoint {
public:
    // The paper size and orientation come from the print data; its file name is the target.
    explicit PdfDC(const wxPrintData& printData);
    ~PdfDC() override;

    const wxString& GetFileName() const;
    // Why the document failed (empty while all is well).
    wxString GetError() const;
    // Drops what was written, for an export the user stopped: the target stays as it was.
    void Discard();
    // Whether text is measured and drawn from the document's own layouts (false
    // once the toolkit was found to lay a font out otherwise: then it goes the toolkit's way).
    bool KeepsTextLayouts() const;
    // Draws what draw draws, at the DC's present scale and origin and inside its
    // clip. The first call for a key draws into a recording the document holds
    // once; later calls with that key place the same recording without drawing:
    // for what is alike on every page (the field), drawn in the DC's user units.
    void DrawShared(const wxString& key, const std::function<void(wxDC&)>& draw);
    // A marker letter where the picture is one, placed without the DC's transformation being rebuilt.
    void DrawPictureAt(const wxBitmap& picture, const wxPoint& device, double share) override;
    // Pixels per inch of the page's measure.
    static constexpr double kPixelsPerInch = 96.0;
};
