#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <array>
#include <map>

class wxBitmapButton;
class wxBoxSizer;

// One button of the main tool bar with its four looks: off, click, onover, disabled.
// Only the off look is read when the button is made; the others when first needed.
struct ToolButtonEntry {
    wxBitmapButton* button = nullptr;
    wxString imageBase;
    std::array<wxImage, 4> images;
    std::array<bool, 4> read{};
    bool allLooksSet = false;
};

// The row of image buttons docked as the pane "tb". A click sends the button's
// command id up to the frame; the bar shows the active tool pressed and keeps
// Undo and Redo enabled as the stacks allow.
class MainToolbar : public wxPanel {
public:
    static constexpr int kWindowId = 910;

    explicit MainToolbar(wxWindow* parent);

    void AddButton(int id, const wxString& tooltip, const wxString& imageBase, long style = -1);
    void AddDivider();
    void HighlightTool(int id, bool highlight);
    void UpdateUndoRedo();
    // The picture of a button's look (0 off, 1 click, 2 onover, 3 disabled), read on first use;
    // an empty image for an unknown id or a missing file.
    const wxImage& GetButtonPicture(int id, int look);
    // Gives the button its click, hover and disabled looks (once): before it is first
    // hovered or disabled, or in idle time after the first frame.
    void SetAllLooks(int id);
    void OnEraseBackground(wxEraseEvent& event);

    const std::map<int, ToolButtonEntry>& GetButtons() const { return _buttons; }

private:
    wxBoxSizer* _sizer = nullptr;
    wxImage _background;
    // The background's first column stretched from x = 50 to the bar's width, made again when the width changes.
    wxBitmap _backgroundStrip;
    std::map<int, ToolButtonEntry> _buttons;

    wxDECLARE_EVENT_TABLE();
};
