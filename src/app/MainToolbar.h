#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <array>
#include <map>

class wxBitmapButton;
class wxBoxSizer;

// One button of the main tool bar with its four looks: off, click, onover, disabled.
struct ToolButtonEntry {
    wxBitmapButton* button = nullptr;
    std::array<wxImage, 4> images;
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
