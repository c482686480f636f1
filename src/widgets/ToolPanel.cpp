/*
 * Builds the panel's two nested sizers, fits labels, buttons and lists into the content column,
 * and scrolls and paints the result. prv_Init has to run first, from the constructor or from
 * CreatePanel; then sections are created and filled, and AddSectionsToSizer puts them in place and
 * measures them. The scroll position is _scrollOffset, 0 at the top and negative further down.
 * Wheel, drag and slider change it through ScrollBy, which moves the content sizer and sets the
 * slider to match, while Layout puts it back to 0.
 */
#include "widgets/ToolPanel.h"
#include "view/PixelHeightFont.h"

#include "foundation/ImageFile.h"
#include "foundation/DebugTextStream.h"
#include "widgets/wxSkinButton.h"
#include "widgets/wxSkinSlider.h"
#include "widgets/myStaticText.h"
#include "view/InterfaceBitmaps.h"

#include <wx/choice.h>
#include <wx/ctrlsub.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <numeric>
#include <vector>

// Ids 0 to 3 are section numbers, which the headers carry as their window ids. Left and right
// button share the press and release handlers, so either one can drag the contents.
wxBEGIN_EVENT_TABLE(ToolPanel, wxPanel)
    EVT_BUTTON(0, ToolPanel::OnHeaderButton)
    EVT_BUTTON(1, ToolPanel::OnHeaderButton)
    EVT_BUTTON(2, ToolPanel::OnHeaderButton)
    EVT_BUTTON(3, ToolPanel::OnHeaderButton)
    EVT_LEFT_DOWN(ToolPanel::OnMouseRightDown)
    EVT_RIGHT_DOWN(ToolPanel::OnMouseRightDown)
    EVT_LEFT_UP(ToolPanel::OnMouseUp)
    EVT_RIGHT_UP(ToolPanel::OnMouseUp)
    EVT_MOTION(ToolPanel::OnMouseMotion)
    EVT_MOUSEWHEEL(ToolPanel::OnMouseWheel)
    EVT_SLIDER(wxID_ANY, ToolPanel::OnSlider)
    EVT_MOUSE_CAPTURE_LOST(ToolPanel::OnCaptureLost)
    EVT_SET_FOCUS(ToolPanel::OnSetFocus)
    EVT_KILL_FOCUS(ToolPanel::OnKillFocus)
    EVT_SCROLLWIN(ToolPanel::OnScroll)
    EVT_CLOSE(ToolPanel::OnClose)
    EVT_ERASE_BACKGROUND(ToolPanel::OnEraseBackground)
    EVT_CHILD_FOCUS(ToolPanel::OnChildFocus)
    EVT_PAINT(ToolPanel::OnPaint)
wxEND_EVENT_TABLE()

ToolPanel::ToolPanel(wxWindow* parent, bool scrollable)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(0, 0), 0, "panel") {
    prv_Init(scrollable);
}

bool ToolPanel::CreatePanel(wxWindow* parent, bool scrollable, const wxSize& size, long style,
                            const wxString& name) {
    if (!wxPanel::Create(parent, wxID_ANY, wxPoint(0, 0), size, style, name)) {
        return false;
    }
    prv_Init(scrollable);
    return true;
}

void ToolPanel::prv_Init(bool scrollable) {
    // Every pixel is painted by the panel; nothing is erased before.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    _contentSizer = new wxBoxSizer(wxVERTICAL);
    _mainSizer = new wxBoxSizer(wxHORIZONTAL);
    // Both shared pictures are loaded here, ahead of the first paint; the returned references are
    // not needed.
    prv_Background();
    prv_DropShadow();
    _mainSizer->Add(_contentSizer, 1, wxEXPAND);
    if (scrollable) {
        // The slider is a plain child window and no sizer item, so this spacer is what keeps the
        // content column out of its 13 pixels.
        _mainSizer->AddSpacer(kSliderWidth);
        prv_CreateSlider();
    }
    SetSizer(_mainSizer);
}

ToolPanel::~ToolPanel() {
    wxLogStatus("ToolPanel::~ToolPanel");
    // A window must not be destroyed while it holds the mouse, so a drag still under way gives it
    // up here.
    prv_ReleaseCapture();
    wxLogStatus("ToolPanel::~ToolPanel End");
}

void ToolPanel::prv_CreateSlider() {
    InterfaceBitmaps* images = InterfaceBitmaps::Instance();
    // The range 0 to 100 is a percentage of the scrollable height, not pixels. The panel may still
    // have no height at this point, hence the minimum of 1.
    _slider = new wxSkinSlider(this, wxID_ANY, 0, 0, 100, wxPoint(kContentWidth, 0),
                               wxSize(kSliderWidth, std::max(1, GetClientSize().y)), long(wxSL_VERTICAL) | wxBORDER_NONE,
                               "wxSkinSlider");
    _slider->SetNormalState(images->vSliderImages[0]);
    _slider->SetPressedState(images->vSliderImages[1]);
    _slider->SetOverState(images->vSliderImages[2]);
}

bool ToolPanel::prv_SelectItemWithData(wxItemContainer* items, const void* data) {
    if (items == nullptr || data == nullptr || !items->HasClientUntypedData()) {
        return false;
    }
    for (unsigned int i = 0; i < items->GetCount(); ++i) {
        // Pointers are compared, not what they point to, and the first match wins.
        if (items->GetClientData(i) == data) {
            items->SetSelection(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void* ToolPanel::prv_ItemData(const wxItemContainer* items, int item) {
    // An item of -1 (wxNOT_FOUND, no selection) also ends here with null, so a selection can be
    // passed in unchecked.
    if (items == nullptr || item < 0 || item >= static_cast<int>(items->GetCount()) ||
        !items->HasClientUntypedData()) {
        return nullptr;
    }
    return items->GetClientData(static_cast<unsigned int>(item));
}

const wxBitmap& ToolPanel::prv_Background() {
    static wxBitmap background;
    if (!background.IsOk()) {
        // The picture is made once, as tall as the tallest display, so that one bitmap serves
        // panels of different heights. Starting from 1 keeps the image valid when no display is
        // reported.
        int height = 1;
        for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i) {
            height = std::max(height, wxDisplay(i).GetGeometry().GetHeight());
        }
        wxImage fade;
        {
            wxLogNull quiet;
            cdz::image::LoadImageFile(fade, "bitmaps/Interface/BGFade.gif", wxBITMAP_TYPE_GIF);
        }
        wxImage whole(kWidth, height);
        whole.SetRGB(wxRect(0, 0, kWidth, height), 236, 238, 242);
        if (fade.IsOk()) {
            // Every row is the fade's first row.
            const wxImage row = fade.GetSubImage(wxRect(0, 0, std::min(fade.GetWidth(), kWidth), 1));
            // The row is stretched to the full height over the flat colour. A fade 100 pixels wide
            // would leave columns 100 to 154 in that colour, and without the file the whole
            // picture is flat.
            whole.Paste(row.Scale(row.GetWidth(), height), 0, 0);
        }
        background = wxBitmap(whole);
    }
    return background;
}

const wxBitmap& ToolPanel::prv_DropShadow() {
    static wxBitmap shadow;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a missing file costs one attempt and not one for each paint.
        tried = true;
        wxLogNull quiet;
        wxImage image;
        if (cdz::image::LoadImageFile(image, "bitmaps/Interface/BgDropshadow.gif", wxBITMAP_TYPE_GIF)) {
            shadow = wxBitmap(image);
        }
    }
    return shadow;
}

const wxFont& ToolPanel::prv_HeaderFont(const wxFont& panelFont) {
    static wxFont font;
    if (!font.IsOk()) {
        // The font is made once from the first panel's font and then shared; the argument of later
        // calls has no effect.
        font = cdz::view::AtPixelHeight(panelFont, kHeaderPixels);
    }
    return font;
}

wxBoxSizer* ToolPanel::GetSectionSizer(int section) const {
    return section >= 0 && section < 4 ? _sections[section] : nullptr;
}

wxSkinButton* ToolPanel::GetSectionHeader(int section) const {
    return section >= 0 && section < 4 ? _headers[section] : nullptr;
}

bool ToolPanel::IsSectionShown(int section) const {
    wxBoxSizer* sizer = GetSectionSizer(section);
    return sizer != nullptr && _contentSizer->IsShown(sizer);
}

void ToolPanel::prv_CreateSection(int section, const wxString& caption) {
    if (_sections[section] != nullptr) {
        return;
    }
    _headers[section] = prv_CreateSectionHeader(section, caption);
    // The new sizer belongs to no other sizer until AddSectionsToSizer adds it; controls can be
    // put into it before that.
    _sections[section] = new wxBoxSizer(wxVERTICAL);
}

wxSkinButton* ToolPanel::prv_CreateSectionHeader(int section, const wxString& caption) {
    auto* header = new wxSkinButton(this, section, caption, wxDefaultPosition, wxSize(kContentWidth, kHeaderHeight),
                                    wxBORDER_NONE, "wxSkinButton");
    header->SetMinSize(wxSize(kContentWidth, kHeaderHeight));
    header->SetLabelInset(kHeaderSignRoom);
    header->SetFont(prv_HeaderFont(GetFont()));
    // A caption longer than the room beside the sign is drawn a little smaller.
    auto fits = [header] { return header->GetLabelRect().GetRight() < kContentWidth - kHeaderSignRoom / 4; };
    cdz::view::ShrinkFontUntil(*header, GetFont(), kHeaderPixels, kSmallestHeaderPixels, fits);
    header->SetForegroundColour(wxColour(255, 255, 255));
    // Stored before the call below, which looks the header up in _headers and does nothing while
    // the entry is null.
    _headers[section] = header;
    prv_SetHeaderState(section, true);
    return header;
}

void ToolPanel::prv_SetHeaderState(int section, bool open) {
    wxSkinButton* header = _headers[section];
    if (header == nullptr) {
        return;
    }
    InterfaceBitmaps* images = InterfaceBitmaps::Instance();
    // An open section shows the minus pictures and a closed one the plus pictures, each set in the
    // order normal, pressed, over.
    const wxImage* looks = open ? images->headerMinusImages : images->headerPlusImages;
    header->SetNormalState(looks[0]);
    header->SetPressedState(looks[1]);
    header->SetOverState(looks[2]);
}

void ToolPanel::AddSectionsToSizer() {
    // Sections go in by number, whatever order they were created in, and missing numbers are
    // skipped. Call this once, after the sections are created: a second call would add the same
    // headers and sizers again.
    for (int i = 0; i < 4; ++i) {
        if (_sections[i] == nullptr) {
            continue;
        }
        _contentSizer->Add(_headers[i], 0, 0, 0);
        _contentSizer->Add(_sections[i], 0, wxEXPAND, 0);
    }
    // A tall virtual size keeps the sizers at their natural heights however short the pane.
    SetVirtualSize(150, 5000);
    // Both steps find a control's room by walking down from the content sizer, so the sections
    // must be in it and the controls in their sections by now.
    WrapTextsToTheirRoom();
    FitListsToTheirEntries();
    Layout();
}

namespace {

// A border of 5 counts 10 with both side flags, 5 with one and 0 with neither.
int HorizontalBorders(const wxSizerItem* item) {
    const int flags = item->GetFlag();
    return ((flags & wxLEFT) ? item->GetBorder() : 0) + ((flags & wxRIGHT) ? item->GetBorder() : 0);
}

// The room of window inside sizer, which has width; -1 when window is not in it.
int RoomIn(const wxSizer* sizer, int width, const wxWindow* window) {
    const auto* box = dynamic_cast<const wxBoxSizer*>(sizer);
    const bool row = box != nullptr && box->GetOrientation() == wxHORIZONTAL;
    int others = 0;
    if (row) {
        // The window being measured counts even while hidden, because its own width is taken off
        // this sum again below.
        for (const wxSizerItem* item : sizer->GetChildren()) {
            if (item->IsShown() || item->GetWindow() == window) {
                others += item->GetMinSizeWithBorder().x;
            }
        }
    }
    // In a grid, an item's column leaves the room of the other columns at their widest.
    const auto* grid = dynamic_cast<const wxGridSizer*>(sizer);
    const int columns = grid != nullptr ? std::max(grid->GetEffectiveColsCount(), 1) : 1;
    std::vector<int> columnWidths(columns, 0);
    int index = 0;
    // Children fill a grid row by row, so index % columns is the column: with 3 columns, index 5
    // is in the last. Hidden items are not measured but still advance the index, which keeps those
    // after them in the right column.
    for (const wxSizerItem* item : sizer->GetChildren()) {
        if (grid != nullptr && item->IsShown()) {
            columnWidths[index % columns] = std::max(columnWidths[index % columns], item->GetMinSizeWithBorder().x);
        }
        ++index;
    }
    const int gridWidth = std::accumulate(columnWidths.begin(), columnWidths.end(), 0);
    index = 0;
    for (const wxSizerItem* item : sizer->GetChildren()) {
        // In a row 142 wide, an item with side borders of 10 and a bordered minimum of 60, beside
        // others of 40, gets 142 - 10 - (100 - 60) = 92. In a grid with columns of 50 and 70, a
        // borderless item in the first gets 142 - (120 - 50) = 72.
        int room = width - HorizontalBorders(item);
        if (row) {
            room -= others - item->GetMinSizeWithBorder().x;
        } else if (grid != nullptr && columns > 1) {
            room -= gridWidth - columnWidths[index % columns];
        }
        ++index;
        if (item->GetWindow() == window) {
            return room;
        }
        // A nested sizer is searched with its own item's room as the full width, so borders and
        // neighbours add up on the way down. A negative result from below counts as not found; the
        // fitting methods here skip a room of 0 or less, so both cases end alike for them.
        if (const wxSizer* nested = item->GetSizer()) {
            const int found = RoomIn(nested, room, window);
            if (found >= 0) {
                return found;
            }
        }
    }
    return -1;
}

}  // namespace

int ToolPanel::GetRoomFor(const wxWindow* window) const {
    // A panel made by the default constructor has no sizers until CreatePanel succeeds.
    if (_contentSizer == nullptr) {
        return -1;
    }
    return RoomIn(_contentSizer, _slider != nullptr ? kContentWidth : kWidth, window);
}

void ToolPanel::WrapTextsToTheirRoom() {
    bool changed = false;
    for (wxWindow* child : GetChildren()) {
        if (auto* button = dynamic_cast<wxSkinButton*>(child)) {
            // The call stands before || changed on purpose: the other way round, the first change
            // would keep later buttons from being fitted.
            changed = prv_FitButtonLabel(button) || changed;
            continue;
        }
        auto* text = dynamic_cast<myStaticText*>(child);
        if (text == nullptr || text->GetLabel().empty()) {
            continue;
        }
        const int room = GetRoomFor(text);
        const int width = text->GetLabelExtent().x;
        // A label is left alone when it fits both its room and its present size. With a room of
        // 100, a text of 120 is wrapped, while a text of 90 in a label 60 wide is just made
        // larger.
        if (room <= 0 || (width <= room && width <= text->GetSize().x)) {
            continue;
        }
        // A label given a width of its own grows to its text where the room allows; a
        // longer one goes on to more lines.
        if (width > room) {
            text->Wrap(room);
        }
        // The old minimum is dropped first, or it could hold the label to its earlier size in the
        // next layout.
        text->SetMinSize(wxDefaultSize);
        text->SetSize(text->GetBestSize());
        changed = true;
    }
    if (changed) {
        Layout();
    }
}

namespace {

// The width a tree needs to show every item's label whole with all its branches open:
// they are opened to measure and closed again.
int WidthForItems(wxTreeCtrl* tree) {
    std::vector<wxTreeItemId> pending{tree->GetRootItem()};
    std::vector<wxTreeItemId> opened;
    std::vector<wxTreeItemId> items;
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        if (!item.IsOk()) {
            continue;
        }
        // A hidden root has no label to measure and cannot be opened, but its children still have
        // to be visited.
        const bool hiddenRoot = item == tree->GetRootItem() && tree->HasFlag(wxTR_HIDE_ROOT);
        if (!hiddenRoot) {
            items.push_back(item);
            // Items inside a closed branch have no rectangle, so branches are opened before
            // measuring. The ones opened here are noted, so that branches the user had open stay
            // open.
            if (tree->ItemHasChildren(item) && !tree->IsExpanded(item)) {
                tree->Expand(item);
                opened.push_back(item);
            }
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie)) {
            pending.push_back(child);
        }
    }
    // The tree places its items when idle: asking its best size places them now.
    tree->InvalidateBestSize();
    tree->GetBestSize();
    int right = 0;
    for (const wxTreeItemId& item : items) {
        wxRect label;
        if (tree->GetBoundingRect(item, label, true)) {
            // GetRight is the last pixel inside: a label at 20 with width 60 ends at 79, so 80
            // pixels are needed.
            right = std::max(right, label.GetRight() + 1);
        }
    }
    // Parents were opened before their descendants, so going backwards closes the inner branches
    // first.
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
        tree->Collapse(*it);
    }
    // Room for a vertical scroll bar is kept whether or not the tree shows one now: opened,
    // or with more items, it may.
    int frame = tree->GetSize().x - tree->GetClientSize().x;
    if (!tree->HasScrollbar(wxVERTICAL)) {
        frame += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, tree);
    }
    return right + frame;
}

}  // namespace

void ToolPanel::FitListsToTheirEntries() {
    bool changed = false;
    for (wxWindow* child : GetChildren()) {
        changed = prv_FitEntriesToTheirRoom(child) || changed;
    }
    if (changed) {
        Layout();
    }
}

bool ToolPanel::prv_FitEntriesToTheirRoom(wxWindow* control) {
    auto* choice = dynamic_cast<wxChoice*>(control);
    auto* tree = dynamic_cast<wxTreeCtrl*>(control);
    if (choice == nullptr && tree == nullptr) {
        return false;
    }
    // A drop-down list's best size shows its widest entry.
    auto needed = [&] { return choice != nullptr ? choice->GetBestSize().x : WidthForItems(tree); };
    int room = GetRoomFor(control);
    int width = needed();
    // Nothing is touched when the control is outside the column or already wide enough, which
    // makes repeated calls harmless to its size.
    if (room <= 0 || width <= control->GetSize().x) {
        return false;
    }
    // Measuring a tree opens and closes its branches; holding the updates keeps that from
    // flickering.
    wxWindowUpdateLocker hold(control);
    // Where its room is too small, the control takes the space kept at its sides too.
    wxSizer* sizer = control->GetContainingSizer();
    wxSizerItem* place = sizer != nullptr ? sizer->GetItem(control) : nullptr;
    if (width > room && place != nullptr && HorizontalBorders(place) > 0) {
        // A room of 132 between borders of 5 becomes 142. Just the side flags are cleared, so the
        // distance to the controls above and below stays.
        room += HorizontalBorders(place);
        place->SetFlag(place->GetFlag() & ~(wxLEFT | wxRIGHT));
    }
    // Never narrower than the panel made it.
    const int grown = std::max(control->GetSize().x, std::min(room, width));
    control->SetMinSize(wxSize(grown, control->GetMinSize().y));
    control->SetSize(wxSize(grown, control->GetSize().y));
    if (tree != nullptr) {
        // Each turn takes one pixel off the spacing and one off the indent, as far as their
        // minimums allow, and measures again. It stops as soon as the labels fit or both minimums
        // are reached.
        while ((width = needed()) > grown && (static_cast<int>(tree->GetIndent()) > kSmallestTreeIndent ||
                                              static_cast<int>(tree->GetSpacing()) > kSmallestTreeSpacing)) {
            if (static_cast<int>(tree->GetSpacing()) > kSmallestTreeSpacing) {
                tree->SetSpacing(tree->GetSpacing() - 1);
            }
            if (static_cast<int>(tree->GetIndent()) > kSmallestTreeIndent) {
                tree->SetIndent(tree->GetIndent() - 1);
            }
        }
    }
    // The font comes last, for entries still too wide at the final width; the test measures them
    // again at the size being tried.
    cdz::view::ShrinkFontUntil(*control, control->GetFont(), control->GetCharHeight(), kSmallestHeaderPixels,
                               [&] { return needed() <= grown; });
    return true;
}

bool ToolPanel::prv_FitButtonLabel(wxSkinButton* button) {
    // Section headers are left out: prv_CreateSectionHeader has already fitted their captions, by
    // a rule of its own.
    if (button->GetLabel().empty() || std::find(std::begin(_headers), std::end(_headers), button) != std::end(_headers)) {
        return false;
    }
    const int room = GetRoomFor(button);
    auto fits = [button] { return button->GetLabelRect().GetRight() < button->GetClientSize().x - kButtonLabelMargin; };
    if (room <= 0 || (fits() && button->GetSize().x <= room)) {
        return false;
    }
    // Wider, as far as the room goes; then a smaller font.
    const int needed = button->GetLabelRect().width + 2 * kButtonLabelMargin + 1;
    // Unlike a list, a button wider than its room is cut down to it: 80 in a room of 50 becomes
    // 50, and the font then has to make up for it.
    const int width = std::min(room, std::max(button->GetSize().x, needed));
    button->SetMinSize(wxSize(width, button->GetMinSize().y));
    button->SetSize(wxSize(width, button->GetSize().y));
    cdz::view::ShrinkFontUntil(*button, button->GetFont(), button->GetCharHeight(), kSmallestHeaderPixels, fits);
    button->Refresh(false);
    return true;
}

void ToolPanel::EnableSection(int section, bool enable) {
    if (wxBoxSizer* sizer = GetSectionSizer(section)) {
        // The header is an item of the content sizer and not of the section's, so a disabled
        // section can still be opened and closed.
        prv_EnableSizerItems(sizer, enable);
    }
}

void ToolPanel::prv_EnableSizerItems(wxSizer* sizer, bool enable) {
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (wxWindow* window = item->GetWindow()) {
            window->Enable(enable);
        } else if (wxSizer* nested = item->GetSizer()) {
            prv_EnableSizerItems(nested, enable);
        }
    }
}

void ToolPanel::prv_Collapse(int section, bool hideHeader) {
    if (_sections[section] == nullptr) {
        return;
    }
    _contentSizer->Hide(_sections[section]);
    if (hideHeader) {
        _headers[section]->Hide();
        // PaintBackground reads this flag to leave out the shadow of a header that is not there.
        _headerHidden[section] = true;
    } else {
        prv_SetHeaderState(section, false);
    }
    // The sizer is laid out directly, because the panel's own Layout would also send the scroll
    // position and the slider back to 0.
    _contentSizer->Layout();
    Refresh(false);
    Update();
}

void ToolPanel::prv_Expand(int section) {
    if (_sections[section] == nullptr) {
        return;
    }
    // Undoes both kinds of collapse, so the caller need not know whether the header was hidden
    // too.
    _headers[section]->Show();
    _contentSizer->Show(_sections[section]);
    prv_SetHeaderState(section, true);
    _headerHidden[section] = false;
    _contentSizer->Layout();
    Refresh(false);
    Update();
}

void ToolPanel::OnHeaderButton(wxCommandEvent& event) {
    const int section = event.GetId();
    // Other buttons on a panel may use the ids 0 to 3 as well. Comparing the sender tells them
    // from the headers, and Skip passes their events on.
    if (section < 0 || section > 3 || _sections[section] == nullptr || event.GetEventObject() != _headers[section]) {
        event.Skip();
        return;
    }
    if (_contentSizer->IsShown(_sections[section])) {
        _contentSizer->Hide(_sections[section]);
        prv_SetHeaderState(section, false);
        // Collapsing any section but the second returns the panel to its top.
        if (section != 1) {
            _scrollOffset = 0;
        }
    } else {
        _contentSizer->Show(_sections[section]);
        prv_SetHeaderState(section, true);
    }
    // ScrollBy takes a delta, so from 0 the remembered offset is applied afresh and clamped to the
    // new height. At -300 with 200 pixels now out of view, it ends at -200.
    const int remembered = _scrollOffset;
    _scrollOffset = 0;
    _contentSizer->Layout();
    ScrollBy(remembered);
    Refresh(false);
    Update();
}

void ToolPanel::prv_PlaceSlider() {
    if (_slider != nullptr) {
        // No sizer handles the slider, so its height follows the pane through this call, made on
        // layout, scrolling and painting.
        _slider->SetSize(kContentWidth, 0, kSliderWidth, std::max(1, GetClientSize().y));
    }
}

void ToolPanel::ScrollBy(int delta) {
    const int h = GetClientSize().y;
    const int c = _contentSizer->GetMinSize().y;
    prv_PlaceSlider();
    const int old = _scrollOffset;
    const int n = old + delta;
    // With contents of 900 in a pane of 500 the offset runs from -400 to 0: from -350, a delta of
    // -100 aims at -450 and stops at -400. Where the contents fit the pane, a negative target
    // changes nothing.
    if (n > 0) {
        _scrollOffset = 0;
    } else if (n >= -(c - h)) {
        _scrollOffset = n;
    } else if (c > h) {
        _scrollOffset = -(c - h);
    }
    if (_scrollOffset != old) {
        // The contents are laid out again at the offset and repainted whole: a scroll of the
        // window's pixels leaves the toolkit's labels and choices unpainted until a dialog
        // over the panel forces a repaint.
        _contentSizer->SetDimension(wxPoint(0, _scrollOffset), _contentSizer->GetSize());
        Refresh(false);
    }
    if (_slider != nullptr) {
        // In whole numbers: a float step leaves the bottom at 99.
        _slider->SetValue(c - h <= 0 ? 0 : int(-_scrollOffset * 100L / (c - h)));
        prv_PlaceSlider();
    }
    Update();
}

bool ToolPanel::Layout() {
    // The base layout places the contents at the top, so the offset and the slider are reset with
    // it to agree.
    const bool done = wxPanel::Layout();
    _scrollOffset = 0;
    if (_slider != nullptr) {
        _slider->SetValue(0);
        prv_PlaceSlider();
    }
    return done;
}

void ToolPanel::SetFocus() {
    wxLogStatus("ToolPanel::SetFocus SetFocus()");
    wxPanel::SetFocus();
}

void ToolPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    prv_PlaceSlider();
    PaintBackground(dc);
}

void ToolPanel::PaintBackground(wxDC& dc) {
    dc.DrawBitmap(prv_Background(), 0, 0, false);
    const wxBitmap& shadow = prv_DropShadow();
    if (!shadow.IsOk()) {
        return;
    }
    bool drawn = false;
    for (int i = 0; i < 4; ++i) {
        if (_headers[i] != nullptr && !_headerHidden[i]) {
            // The shadow follows the header's current position, so it scrolls along: a header at
            // -40 has its shadow at -22. The background itself stays in place.
            dc.DrawBitmap(shadow, 0, _headers[i]->GetPosition().y + kHeaderHeight, false);
            drawn = true;
        }
    }
    // With no header to hang from, a single shadow lies along the panel's top edge.
    if (!drawn) {
        dc.DrawBitmap(shadow, 0, 0, false);
    }
}

void ToolPanel::OnMouseRightDown(wxMouseEvent& event) {
    wxLogStatus("ToolPanel::OnMouseRightDown SetFocus()");
    SetFocus();
    // The second button may go down while the first still holds the mouse, and capturing twice is
    // an error in the toolkit.
    if (!HasCapture()) {
        CaptureMouse();
    }
    _lastMouseY = event.GetY();
    _dragging = true;
}

void ToolPanel::OnMouseUp(wxMouseEvent&) {
    prv_ReleaseCapture();
    _dragging = false;
}

void ToolPanel::OnMouseMotion(wxMouseEvent& event) {
    if (_dragging && (event.LeftIsDown() || event.RightIsDown())) {
        ScrollBy(event.GetY() - _lastMouseY);
        // Moved on with every step, even when ScrollBy was stopped at an end, so the contents
        // react at once when the pointer turns back. Moving from 100 to 130 scrolls by +30,
        // towards the top.
        _lastMouseY = event.GetY();
    }
}

// A usual wheel notch reports 120, which scrolls by 30 pixels; turning the wheel away from the
// user is positive and goes up.
void ToolPanel::OnMouseWheel(wxMouseEvent& event) { ScrollBy(event.GetWheelRotation() / 4); }

void ToolPanel::AddChild(wxWindowBase* child) {
    wxPanel::AddChild(child);
    // The toolkit calls AddChild for each window created directly on the panel, so controls added
    // later get the wheel handling too.
    child->Bind(wxEVT_MOUSEWHEEL, &ToolPanel::OnChildMouseWheel, this);
}

void ToolPanel::OnChildMouseWheel(wxMouseEvent& event) {
    auto* child = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxWindow* focus = wxWindow::FindFocus();
    // The focus may sit in an inner window of a composite control, so descendants count as the
    // control itself.
    const bool focused = child != nullptr && focus != nullptr && (focus == child || child->IsDescendant(focus));
    // A choice or a slider would take the wheel as a change of its value; only the
    // control the user works in (the focus) keeps it, and the panel's own slider.
    if (_slider == nullptr || child == nullptr || child == _slider || focused) {
        event.Skip();
        return;
    }
    ScrollBy(event.GetWheelRotation() / 4);
}

void ToolPanel::OnSlider(wxCommandEvent& event) {
    if (_slider == nullptr || event.GetEventObject() != _slider) {
        event.Skip();
        return;
    }
    const int h = GetClientSize().y;
    const int c = _contentSizer->GetMinSize().y;
    // With contents of 900 in a pane of 500 a step is 4 pixels, so 25 aims at -100; from -40 that
    // is a delta of -60. If the contents are shorter than the pane, the step is negative, the
    // target positive, and ScrollBy stops at 0.
    const float step = float(c - h) / 100.0f;
    const float target = -(event.GetInt() * step);
    ScrollBy(int(target - _scrollOffset));
    _lastSliderValue = event.GetInt();
}

// The capture is already gone when this arrives, so nothing is released. The toolkit requires a
// window that captures the mouse to handle this event.
void ToolPanel::OnCaptureLost(wxMouseCaptureLostEvent&) { _dragging = false; }

void ToolPanel::prv_ReleaseCapture() {
    // Releasing a mouse that is not held is an error in the toolkit; with this test the callers
    // need not track the capture.
    if (HasCapture()) {
        ReleaseMouse();
    }
}

// Focus arrives after the press that drags has taken the mouse: gaining it only notes it.
void ToolPanel::OnSetFocus(wxFocusEvent& event) {
    GetDebugTextStream() << "ToolPanel::OnKillFocus\n";
    event.Skip();
}

void ToolPanel::OnKillFocus(wxFocusEvent& event) {
    GetDebugTextStream() << "ToolPanel::OnKillFocus\n";
    // Losing the focus in the middle of a drag ends it, so the mouse does not stay tied to this
    // panel.
    prv_ReleaseCapture();
    _dragging = false;
    event.Skip();
}

void ToolPanel::OnScroll(wxScrollWinEvent&) { GetDebugTextStream() << "ToolPanel::OnScroll\n"; }

// Handled without Skip, so no default erasing takes place before OnPaint covers the area.
void ToolPanel::OnEraseBackground(wxEraseEvent&) {}

// Also ends here without Skip: neither wxPanel's own handling nor the parent window sees the
// event.
void ToolPanel::OnChildFocus(wxChildFocusEvent&) {}

void ToolPanel::OnClose(wxCloseEvent&) {
    prv_ReleaseCapture();
    Destroy();
}
