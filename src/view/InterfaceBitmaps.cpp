/*
 * Loads the pictures of the controls, wizard and timeline into fixed arrays that callers index by
 * state. The first Instance call runs the constructor, which reads everything except the wizard
 * strip; that is built by the first WizardStrip call and kept. The file-local helpers do the
 * reading: Load for one file, LoadStates for a row of files sharing a path stem, and MaskedWhite
 * for bitmaps whose white is see-through. A failed load stops nothing, so a user of an entry has
 * to check IsOk.
 */
#include "view/InterfaceBitmaps.h"

#include "foundation/ImageFile.h"

#include <wx/dcmemory.h>
#include <wx/log.h>

namespace {
InterfaceBitmaps* gInterfaceBitmapsInstance = nullptr;

// A missing picture leaves its entry empty; the toolkit's own message is enough.
void Load(wxImage& image, const wxString& path, wxBitmapType type) {
    wxLogNull quiet;
    if (!cdz::image::LoadImageFile(image, path, type)) {
        wxLogDebug("InterfaceBitmaps could not load %s", path);
    }
}

// Joins stem and suffix with nothing between them: "bitmaps/Interface/Button" and "_off.gif" fill
// images[0] from "bitmaps/Interface/Button_off.gif". Both arrays must hold at least count entries,
// and the suffix order fixes what each index means.
void LoadStates(wxImage* images, const wxString& stem, const wxString* suffixes, int count, wxBitmapType type) {
    for (int i = 0; i < count; ++i) Load(images[i], stem + suffixes[i], type);
}

wxBitmap MaskedWhite(const wxString& path) {
    wxImage image;
    Load(image, path, wxBITMAP_TYPE_BMP);
    if (!image.IsOk()) {
        return wxBitmap();
    }
    // Only exact 255, 255, 255 becomes transparent; a pixel of 254, 255, 255 still shows. The mask
    // has to be set before the conversion, which carries it into the bitmap.
    image.SetMaskColour(255, 255, 255);
    return wxBitmap(image);
}
}  // namespace

InterfaceBitmaps* InterfaceBitmaps::Instance() {
    if (gInterfaceBitmapsInstance == nullptr) {
        gInterfaceBitmapsInstance = new InterfaceBitmaps;
    }
    return gInterfaceBitmapsInstance;
}

// Pointers and references taken from the instance dangle after this. The pointer is reset, so a
// later Instance call would load everything again.
void InterfaceBitmaps::DeleteInstance() {
    delete gInterfaceBitmapsInstance;
    gInterfaceBitmapsInstance = nullptr;
}

InterfaceBitmaps::InterfaceBitmaps() {
    const wxString onOffDisabled[] = {"SelectorOFF.gif", "SelectorON.gif", "SelectorDISABLED.gif"};
    LoadStates(selectorImages, "bitmaps/Toggles/", onOffDisabled, 3, wxBITMAP_TYPE_GIF);
    const wxString radio[] = {"Radio_OFF.gif", "Radio_ON.gif", "Radio_DISABLED.gif"};
    LoadStates(radioImages, "bitmaps/Toggles/", radio, 3, wxBITMAP_TYPE_GIF);
    const wxString wizard[] = {"_static.png", "_disabled.png", "_over.png"};
    LoadStates(wizardButtonImages, "bitmaps/Wizard/wizVbut", wizard, 3, wxBITMAP_TYPE_PNG);
    const wxString clickOn[] = {"_off.gif", "_clickon.gif", "_over.gif", "_disabled.gif"};
    LoadStates(buttonImages, "bitmaps/Interface/Button", clickOn, 4, wxBITMAP_TYPE_GIF);
    // Three states only: the array has no fourth entry, so the "_disabled" suffix is left out.
    LoadStates(buttonGImages, "bitmaps/Interface/ButtonG", clickOn, 3, wxBITMAP_TYPE_GIF);
    const wxString click[] = {"_off.gif", "_click.gif", "_over.gif", "_disabled.gif"};
    LoadStates(button68Images, "bitmaps/Interface/Button68", click, 3, wxBITMAP_TYPE_GIF);
    // The disabled picture is a PNG, so it can't go through the GIF row above.
    Load(button68Images[3], "bitmaps/Interface/Button68_disabled.png", wxBITMAP_TYPE_PNG);
    LoadStates(button68GImages, "bitmaps/Interface/Button68G", click, 3, wxBITMAP_TYPE_GIF);
    const wxString rows[] = {"bitmaps/Interface/ArrowU", "bitmaps/Interface/ArrowD", "bitmaps/Interface/ArrowL",
                             "bitmaps/Interface/ArrowR", "bitmaps/Interface/Button20"};
    for (int row = 0; row < 5; ++row) LoadStates(arrowImages[row], rows[row], click, 4, wxBITMAP_TYPE_GIF);
    LoadStates(spinUpImages, "bitmaps/Interface/SpinUp", click, 4, wxBITMAP_TYPE_GIF);
    LoadStates(spinDownImages, "bitmaps/Interface/SpinDown", click, 4, wxBITMAP_TYPE_GIF);
    // The same file fills all three entries, so the states look alike.
    for (int i = 0; i < 3; ++i) {
        Load(flowSelectorImages[i], "bitmaps/Timeline/FlowSelector.gif", wxBITMAP_TYPE_GIF);
        if (flowSelectorImages[i].IsOk()) {
            flowSelectorBitmaps[i] = wxBitmap(flowSelectorImages[i]);
        }
    }
    LoadStates(headerMinusImages, "bitmaps/Interface/HeaderM", click, 3, wxBITMAP_TYPE_GIF);
    LoadStates(headerPlusImages, "bitmaps/Interface/HeaderP", click, 3, wxBITMAP_TYPE_GIF);
    const wxString vSlider[] = {"VSliderBG.png", "VSlider_off.png", "VSlider_click.png"};
    LoadStates(vSliderImages, "bitmaps/Interface/", vSlider, 3, wxBITMAP_TYPE_PNG);
    const wxString hSlider[] = {"HSliderBG.gif", "HSlider_off.gif", "HSlider_click.gif"};
    LoadStates(hSliderImages, "bitmaps/Interface/", hSlider, 3, wxBITMAP_TYPE_GIF);
    playbackRangeMarkers[0] = MaskedWhite("bitmaps/Timeline/PlaybackRangeBegin.bmp");
    playbackRangeMarkers[1] = MaskedWhite("bitmaps/Timeline/PlaybackRangeEnd.bmp");
    multiRangeMarkers[0] = MaskedWhite("bitmaps/Timeline/MultiRangeBegin.bmp");
    multiRangeMarkers[1] = MaskedWhite("bitmaps/Timeline/MultiRangeEnd.bmp");
}

const wxBitmap& InterfaceBitmaps::WizardStrip() {
    if (!_wizardStrip.IsOk()) {
        prv_BuildWizardStrip();
    }
    return _wizardStrip;
}

// Every column of the strip shows the background's first column: drawn once,
// stretched, rather than 800 overlapping copies.
void InterfaceBitmaps::prv_BuildWizardStrip() {
    wxImage background;
    Load(background, "bitmaps/Wizard/wizBG.gif", wxBITMAP_TYPE_GIF);
    // Made before the check below, so the strip is valid even without its picture and WizardStrip
    // doesn't try the file again on each call.
    _wizardStrip = wxBitmap(800, 360);
    if (!background.IsOk()) {
        return;
    }
    // The rectangle must lie within the image: a height of 300 is taken whole, one of 400 is cut
    // to the strip's 360.
    wxImage column = background.GetSubImage(wxRect(0, 0, 1, std::min(background.GetHeight(), 360)));
    wxMemoryDC dc(_wizardStrip);
    dc.DrawBitmap(wxBitmap(column.Scale(800, column.GetHeight())), 0, 0, false);
    // Releases the strip from the DC, as a bitmap must be before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
}
