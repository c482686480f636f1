/*
 * Builds a row of picture toggles from a table and keeps them in step with settings held
 * elsewhere. The constructor adds the toggles, separators and stretching end pieces to one
 * horizontal sizer, then copies the current settings into the switches. Later changes find a
 * toggle by its command id among the bar's children, so no pointers to the toggles are stored. The
 * view, tool and selection groups are set through their own methods, not by the general sync.
 */
#include "app/ToggleToolbar.h"

#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/ImageFile.h"
#include "performers/PerformerListSingleton.h"
#include "widgets/myStaticText.h"
#include "view/CommandIds.h"
#include "view/GUI.h"
#include "widgets/ColumnStrip.h"
#include "widgets/PictureFile.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/tglbtn.h>
#include <wx/weakref.h>
#include <wx/wupdlock.h>

// clang-format off
wxBEGIN_EVENT_TABLE(ToggleToolbar, wxPanel)
    EVT_ERASE_BACKGROUND(ToggleToolbar::OnEraseBackground)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// The index is the look: 0 off, 1 click, 2 hover, 3 disabled. kWordColours follows the same order,
// and AddToggle uses one index for both.
const char* const kToggleImageSuffixes[4] = {"_off.gif", "_click.gif", "_onover.gif", "_disabled.gif"};

wxBitmap LoadToggleGif(const wxString& path) { return cdz::misc::ReadBitmap(path, wxBITMAP_TYPE_GIF); }

struct ToggleRow {
    int id;
    const char* name;
    const char* tooltip;
};

// The colours of the word in the off, click, hover and disabled looks, as the bar's glyphs have them
// (the disabled one is the glyph colour faded into the bar).
const wxColour kWordColours[4] = {wxColour(0x39, 0x42, 0x4f), *wxWHITE, wxColour(0x1f, 0x26, 0x30),
                                  wxColour(0xad, 0xb3, 0xbb)};

// Writes the word in bold across the middle of one look, as small as it takes to fit.
wxImage WithWord(const wxImage& look, const wxString& word, const wxColour& colour) {
    // A picture that failed to load, or a toggle without a word, passes through unchanged, so
    // AddToggle can send each look through here.
    if (!look.IsOk() || word.empty()) {
        return look;
    }
    wxBitmap picture(look);
    {
        // The inner block ends the device context before the bitmap is converted: a bitmap should
        // not be read while it is still selected into one.
        wxMemoryDC dc(picture);
        wxSize extent;
        // Takes the tallest font from 12 down to 7 pixels that leaves 6 pixels of width free. On a
        // look 50 pixels wide, the word may be 44 wide. If even 7 is too wide, that font and its
        // extent stay in use, and the word is still centred but may run past the edges.
        for (int height = 12; height >= 7; --height) {
            dc.SetFont(wxFontInfo(wxSize(0, height)).Family(wxFONTFAMILY_SWISS).Bold());
            extent = dc.GetTextExtent(word);
            if (extent.GetWidth() <= look.GetWidth() - 6) {
                break;
            }
        }
        dc.SetTextForeground(colour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // The 1 taken off the height moves the word up slightly when the division calls for it: in
        // a look 24 high, a word 14 high starts at (24 - 1 - 14) / 2 = 4, not 5.
        dc.DrawText(word, (look.GetWidth() - extent.GetWidth()) / 2, (look.GetHeight() - 1 - extent.GetHeight()) / 2);
    }
    return picture.ConvertToImage();
}

}  // namespace

ToggleToolbar::ToggleToolbar(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel") {
    // With this style the toolkit sends the erase events that OnEraseBackground handles.
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    if (wxFileExists("bitmaps/Toggles/ToggleBG.gif")) {
        cdz::image::LoadImageFile(_background, "bitmaps/Toggles/ToggleBG.gif", wxBITMAP_TYPE_GIF);
    }
    const wxBitmap enderPicture = LoadToggleGif("bitmaps/Toggles/ToggleEnder.gif");
    const wxBitmap splitPicture = LoadToggleGif("bitmaps/Toggles/ToggleSplit.gif");
    auto* ender = new wxStaticBitmap(this, wxID_ANY, enderPicture, wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    wxStaticBitmap* splits[3];
    for (auto*& split : splits) {
        split = new wxStaticBitmap(this, wxID_ANY, splitPicture, wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    }
    _sizer = new wxBoxSizer(wxHORIZONTAL);

    // The order of the rows matters: the first three are the views, the next three the tool modes,
    // then the three selection shapes, and the independent switches follow. The code below counts
    // rows to choose sizes, words and separators, so a row inserted among the first nine needs
    // those numbers changed too. wxTRANSLATE only marks the texts for the catalogue; they are
    // looked up when the bar is made.
    static const ToggleRow rows[] = {
        // The view toggles' names are also the words written on them.
        {cdz::kViewPrintLayout, wxTRANSLATE("Print"), wxTRANSLATE("Printed Page Mode")},
        {cdz::kView3D, wxTRANSLATE("3D"), wxTRANSLATE("3D Mode")},
        {cdz::kView2D, wxTRANSLATE("2D"), wxTRANSLATE("2D Mode")},
        {cdz::kToolModePaths, "EditPath", wxTRANSLATE("Path Mode")},
        {cdz::kToolModeForms, "Editform", wxTRANSLATE("Form Selection Mode")},
        {cdz::kToolModePerformers, "EditPerformer", wxTRANSLATE("Performer Selection Mode")},
        {cdz::kCmdSelectRectangle, "RecSelect", wxTRANSLATE("Rectangle selection")},
        {cdz::kCmdSelectLasso, "LassoSelect", wxTRANSLATE("Lasso Selection")},
        {cdz::kCmdSelectProximity, "ProxSelect", wxTRANSLATE("Proximity Selection")},
        {cdz::kCmdToggleSnap, "Snap", wxTRANSLATE("Snap to Grid")},
        {cdz::kCmdToggleGrid, "Grid", wxTRANSLATE("Toggle Grid")},
        {cdz::kCmdTogglePathsFrom, "PathFrom", wxTRANSLATE("Toggle Prev. Path")},
        {cdz::kCmdTogglePathsTo, "PathTo", wxTRANSLATE("Toggle Next Path")},
        {cdz::kCmdTogglePathColours, "PathColour", wxTRANSLATE("Toggle Path Colors")},
        {cdz::kCmdToggleAllPaths, "AllPaths", wxTRANSLATE("Toggle All Paths")},
        {cdz::kCmdToggleLabels, "Tags", wxTRANSLATE("Toggle Labels")},
        {cdz::kCmdToggleGroups, "Groups", wxTRANSLATE("Toggle Groups")},
        {cdz::kCmdToggleForms, "Forms", wxTRANSLATE("Toggle Forms")},
        {cdz::kCmdToggleProps, "Props", wxTRANSLATE("Toggle Props")},
        {cdz::kCmdToggleCanvasTextures, "CanTex", wxTRANSLATE("Toggle Canvas Textures")},
        {cdz::kCmdTogglePerformers, "Performers", wxTRANSLATE("Toggle Performers Drawn")},
        {cdz::kCmdTogglePerformerStyle, "PerfType", wxTRANSLATE("Performer Detail")},
        {cdz::kCmdTogglePaperMode, "PaperMode", wxTRANSLATE("Toggle Paper Mode")},
        {cdz::kCmdToggleFollowPerformer, "FollowCam", wxTRANSLATE("Toggle Following Performer")},
        {cdz::kCmdToggleScenery, "Scenery", wxTRANSLATE("Toggle Scenery(Stands)")},
    };
    int index = 0;
    for (const ToggleRow& row : rows) {
        const bool view = index < 3;
        AddToggle(row.id, wxGetTranslation(row.tooltip), row.name, view ? wxSize(50, 24) : wxSize(25, 24), -1,
                  view ? wxGetTranslation(row.name) : wxString());
        ++index;
        // The index has already moved on, so it counts the rows added: after rows 3, 6 and 9 come
        // splits[0], splits[1] and splits[2].
        if (index == 3 || index == 6 || index == 9) {
            _sizer->Add(splits[index / 3 - 1], 0, 0, 0);
        }
    }

    // The two empty texts fill the width that the toggles leave, in the ratio 2 to 6: of 800 spare
    // pixels the first takes 200 and the second 600.
    auto* first = new myStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTRANSPARENT_WINDOW, "staticText");
    auto* second = new myStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(20, -1),
                                    wxTRANSPARENT_WINDOW, "staticText");
    _sizer->Add(ender, 0, 0, 0);
    _sizer->Add(first, 2, wxALIGN_CENTER_VERTICAL);
    _sizer->Add(second, 6, wxALIGN_CENTER_VERTICAL);
    SetSizer(_sizer);
    // This has to come last, because SetToggle looks the toggles up by id and does nothing for one
    // that has not been added yet.
    SyncToggles();
}

void ToggleToolbar::AddToggle(int id, const wxString& tooltip, const wxString& name, const wxSize& size, long style,
                              const wxString& word) {
    // The path is relative to the working directory; the name Snap gives
    // bitmaps/Toggles/Snap_off.gif for the off look.
    const wxString base = "bitmaps/Toggles/" + name;
    // The off and on (click) looks show at once; the hover and disabled looks are
    // read before the pointer first enters, or in idle time after the first frame.
    wxImage images[2];
    for (int i = 0; i < 2; ++i) {
        const wxString file = base + kToggleImageSuffixes[i];
        if (wxFileExists(file)) {
            cdz::image::LoadImageFile(images[i], file, wxBITMAP_TYPE_ANY);
        }
        images[i] = WithWord(images[i], word, kWordColours[i]);
    }
    if (style == -1) {
        style = wxBORDER_NONE;
    }
    // Without an off picture the toggle is still made, with an empty bitmap, so its id can still
    // be found.
    const wxBitmap off = images[0].IsOk() ? wxBitmap(images[0]) : wxBitmap();
    auto* toggle = new wxBitmapToggleButton(this, id, off, wxDefaultPosition, size, style, wxDefaultValidator, "check");
    if (images[1].IsOk()) {
        toggle->SetBitmapPressed(wxBitmap(images[1]));
    }
    // The closure can outlive both this call and the toggle. It therefore holds a weak reference,
    // which turns null when the toggle is destroyed, and its own copies of the path and the word.
    auto setOtherLooks = [toggle = wxWeakRef<wxBitmapToggleButton>(toggle), base, word] {
        // Both the pointer handler and the deferred call below run this, in either order. Once one
        // of the two looks is set, a further run stops here and reads no files again.
        if (!toggle || toggle->GetBitmapCurrent().IsOk() || toggle->GetBitmapDisabled().IsOk()) {
            return;
        }
        for (int i = 2; i < 4; ++i) {
            const wxString file = base + kToggleImageSuffixes[i];
            wxImage image;
            if (!wxFileExists(file) || !cdz::image::LoadImageFile(image, file, wxBITMAP_TYPE_ANY)) {
                // One missing picture does not keep the other look from being set.
                continue;
            }
            image = WithWord(image, word, kWordColours[i]);
            if (i == 2) {
                toggle->SetBitmapCurrent(wxBitmap(image));
            } else {
                toggle->SetBitmapDisabled(wxBitmap(image));
            }
        }
    };
    toggle->Bind(wxEVT_ENTER_WINDOW, [setOtherLooks](wxMouseEvent& event) {
        setOtherLooks();
        // Lets the button's own handling of the pointer go on after the looks are set.
        event.Skip();
    });
    Gui::Instance()->DeferWindowPicture(setOtherLooks);
    toggle->SetToolTip(tooltip);
    _sizer->Add(toggle, 0, 0, 0);
}

void ToggleToolbar::OnEraseBackground(wxEraseEvent& event) {
    wxDC* dc = event.GetDC();
    if (dc == nullptr || !_background.IsOk()) {
        return;
    }
    cdz::misc::DrawFirstColumnAcross(*dc, _background, _backgroundStrip, 400, GetClientSize().GetWidth());
}

void ToggleToolbar::SetToggle(int id, bool on) {
    wxWindowUpdateLocker freeze(this);
    // An id without a toggle in this bar gives null here and is ignored, so callers need not check
    // first.
    auto* toggle = wxDynamicCast(FindWindow(id), wxBitmapToggleButton);
    if (toggle == nullptr) {
        return;
    }
    // SetValue sends no toggle event, so showing a setting here does not run the command that
    // changes it.
    toggle->SetValue(on);
    prv_ReleaseFocus(toggle);
}

bool ToggleToolbar::IsToggleOn(int id) const {
    auto* toggle = wxDynamicCast(FindWindow(id), wxBitmapToggleButton);
    return toggle != nullptr && toggle->GetValue();
}

void ToggleToolbar::prv_SetGroup(const int (&ids)[3], int chosen) {
    wxWindowUpdateLocker freeze(this);
    // All three go off before the chosen one goes on, so at most one of the group stays on. A mode
    // that has no toggle, such as cdz::kViewCloseUp, leaves all three off.
    for (int id : ids) {
        if (auto* toggle = wxDynamicCast(FindWindow(id), wxBitmapToggleButton)) {
            toggle->SetValue(false);
        }
    }
    if (auto* toggle = wxDynamicCast(FindWindow(chosen), wxBitmapToggleButton)) {
        toggle->SetValue(true);
        prv_ReleaseFocus(toggle);
    }
}

void ToggleToolbar::prv_ReleaseFocus(wxWindow* toggle) {
    // Focus held by another window is left alone, so a sync from code does not pull the user out
    // of a field being typed in.
    if (toggle->HasFocus() && GetParent() != nullptr) {
        GetParent()->SetFocus();
    }
}

void ToggleToolbar::SetViewMode(int viewMode) {
    prv_SetGroup({cdz::kView2D, cdz::kView3D, cdz::kViewPrintLayout}, viewMode);
}

void ToggleToolbar::SetToolMode(int toolMode) {
    prv_SetGroup({cdz::kToolModePerformers, cdz::kToolModeForms, cdz::kToolModePaths}, toolMode);
}

void ToggleToolbar::SetSelectionMode(int selectionType) {
    prv_SetGroup({cdz::kCmdSelectRectangle, cdz::kCmdSelectLasso, cdz::kCmdSelectProximity}, selectionType);
}

void ToggleToolbar::SyncToggles() {
    // Each SetToggle freezes the bar again. Freezes nest, so this outer one holds back repainting
    // until all the switches are set.
    wxWindowUpdateLocker freeze(this);
    GlobalSettings* settings = GlobalSettings::Instance();
    const DisplaySettings& display = settings->GetCurrentDisplaySettings();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    SetToggle(cdz::kCmdToggleSnap, Gui::Instance()->IsSnapEnabled());
    SetToggle(cdz::kCmdToggleGrid, display.IsShowGrid());
    SetToggle(cdz::kCmdTogglePathsFrom, display.IsShowPathsFrom());
    SetToggle(cdz::kCmdTogglePathsTo, display.IsShowPathsTo());
    SetToggle(cdz::kCmdTogglePathColours, display.IsShowPathColours());
    SetToggle(cdz::kCmdToggleAllPaths, display.IsShowAllPaths());
    SetToggle(cdz::kCmdToggleProps, performers->GetShowProps());
    SetToggle(cdz::kCmdToggleLabels, display.IsShowLabels());
    SetToggle(cdz::kCmdToggleGroups, display.IsShowGroups());
    SetToggle(cdz::kCmdToggleForms, display.IsShowForms());
    SetToggle(cdz::kCmdToggleCanvasTextures, settings->IsCanvasTexturesEnabled());
    SetToggle(cdz::kCmdTogglePerformers, performers->GetDrawPerformers());
    // A two-way toggle over a setting with more possible values: it is on for the full style and
    // off for any other.
    SetToggle(cdz::kCmdTogglePerformerStyle, display.GetPerformerStyle() == cdz::kPerformerStyleFull);
    // Likewise on only while the canvas texture type is 41.
    SetToggle(cdz::kCmdTogglePaperMode, display.GetCanvasTextureType() == 41);
    SetToggle(cdz::kCmdToggleFollowPerformer, performers->IsFollowingPerformer());
    SetToggle(cdz::kCmdToggleScenery, display.IsShowScenery());
}
