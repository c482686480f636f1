#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

// The images of the skinned controls, the wizard pages and the timeline, loaded
// once from the program folder's "bitmaps" on first use and shared by every
// control until shutdown. A file that is missing leaves its entry empty.
class InterfaceBitmaps {
public:
    static InterfaceBitmaps* Instance();
    static void DeleteInstance();

    wxImage selectorImages[3];       // off, on, disabled
    wxImage wizardButtonImages[3];   // static, disabled, over
    wxImage buttonImages[4];         // off, click, over, disabled
    wxImage buttonGImages[3];        // off, click, over
    wxImage button68Images[4];       // off, click, over, disabled
    wxImage button68GImages[3];      // off, click, over
    wxImage arrowImages[5][4];       // up, down, left, right, 20-pixel button by off, click, over, disabled
    wxImage spinUpImages[4];
    wxImage spinDownImages[4];
    wxImage flowSelectorImages[3];
    wxBitmap flowSelectorBitmaps[3];
    wxImage headerMinusImages[3];    // off, click, over
    wxImage headerPlusImages[3];
    wxImage vSliderImages[3];        // background, off, click
    wxImage hSliderImages[3];
    wxImage radioImages[3];          // off, on, disabled
    // The wizard pages' background, 800 by 360, made on first request (no window of
    // the start-up shows it).
    const wxBitmap& WizardStrip();
    wxBitmap playbackRangeMarkers[2];  // begin, end
    wxBitmap multiRangeMarkers[2];

private:
    InterfaceBitmaps();
    void prv_BuildWizardStrip();

    wxBitmap _wizardStrip;
};
