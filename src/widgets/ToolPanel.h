#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

class Tool;
class wxBoxSizer;
class wxItemContainer;
class wxDC;
class wxSkinButton;
class wxSkinSlider;

// The base of every panel docked beside the field view (and of the timeline and
// read-out panels): a faded background with a drop shadow under each section
// header, up to four collapsible sections, and, when scrollable, vertical
// scrolling by a slim slider on the right, the wheel, or dragging with a button
// held. Laid out for 155 pixels: a 142-pixel content column and a 13-pixel slider.
class ToolPanel : public wxPanel {
public:
    static constexpr int kWidth = 155;
    static constexpr int kContentWidth = 142;
    static constexpr int kSliderWidth = 13;
    static constexpr int kHeaderHeight = 18;
    // A section header's caption keeps clear of the open/closed sign at its left.
    static constexpr int kHeaderSignRoom = 18;
    static constexpr int kHeaderPixels = 12;
    static constexpr int kSmallestHeaderPixels = 9;
    // Space kept clear between a button's label and its ends.
    static constexpr int kButtonLabelMargin = 4;
    // The least a tree's levels are indented by, and the least room before a label.
    static constexpr int kSmallestTreeIndent = 6;
    static constexpr int kSmallestTreeSpacing = 10;

    ToolPanel(wxWindow* parent, bool scrollable);
    ~ToolPanel() override;

    // Panels with an undo stack of their own (the editors) answer these.
    virtual bool CanUndo() const { return false; }
    virtual bool CanRedo() const { return false; }
    virtual void PaintBackground(wxDC& dc);
    virtual bool HandlesUndo() const { return false; }
    virtual void OnPaint(wxPaintEvent& event);
    virtual bool Undo() { return false; }
    virtual bool Redo() { return false; }
    // Refreshes the controls from the document.
    virtual void UpdateToolDisplay() {}

    void SetFocus() override;
    // The sizer layout, back at the top of the contents.
    bool Layout() override;

    // The first call makes the section's header and sizer; later calls do nothing.
    void CreateSection0(const wxString& caption) { prv_CreateSection(0, caption); }
    void CreateSection1(const wxString& caption) { prv_CreateSection(1, caption); }
    void CreateSection2(const wxString& caption) { prv_CreateSection(2, caption); }
    void CreateSection3(const wxString& caption) { prv_CreateSection(3, caption); }
    // Puts the created sections (header, then sizer) into the content column and lays out;
    // a text wider than the room its place in the column leaves goes on to more lines.
    void AddSectionsToSizer();
    // Wraps every label (texts of check boxes and radio buttons too) that passes the room
    // the layout gives it, at that room and in its own font, and lays out again.
    void WrapTextsToTheirRoom();
    // Every drop-down list and tree of the panel shows its widest entry whole: it grows within
    // its room, then a tree indents less, then it takes a smaller font; laid out again when one
    // changed. Panels that fill a list after their layout call it again.
    void FitListsToTheirEntries();
    // The width the layout leaves a window of the content column: the column less the
    // borders on the way to it and, in a row, less the row's other items; -1 when the
    // window is not in the column.
    int GetRoomFor(const wxWindow* window) const;
    // Enables or disables every window of a section, nested sizers included; nothing is hidden.
    void EnableSection(int section, bool enable);
    // Hides a section's controls; hideHeader also hides its header (and its shadow).
    void CollapseSection0(bool hideHeader) { prv_Collapse(0, hideHeader); }
    void CollapseSection1(bool hideHeader) { prv_Collapse(1, hideHeader); }
    void CollapseSection2(bool hideHeader) { prv_Collapse(2, hideHeader); }
    void ExpandSection0() { prv_Expand(0); }
    void ExpandSection1() { prv_Expand(1); }
    void ExpandSection2() { prv_Expand(2); }
    // Positive deltas scroll towards the top of the contents; clamped to the contents.
    void ScrollBy(int delta);

    // Panels that talk back to their tool keep it here.
    void SetTool(Tool* tool) { _tool = tool; }
    Tool* GetTool() const { return _tool; }

    wxBoxSizer* GetMainSizer() { return _mainSizer; }
    wxBoxSizer* GetContentSizer() { return _contentSizer; }
    // A created section's sizer and header, or null.
    wxBoxSizer* GetSectionSizer(int section) const;
    wxSkinButton* GetSectionHeader(int section) const;
    bool IsSectionShown(int section) const;
    wxSkinSlider* GetSlider() const { return _slider; }
    int GetScrollOffset() const { return _scrollOffset; }
    bool IsDragging() const { return _dragging; }

protected:
    // Two-step creation, for a panel that may also live without a window.
    ToolPanel() = default;
    bool CreatePanel(wxWindow* parent, bool scrollable, const wxSize& size, long style, const wxString& name);
    // Shared by every panel: the faded background and the header's drop shadow.
    static const wxBitmap& prv_Background();
    // Choices show readable names and carry what they stand for as client data: the
    // item carrying data is selected. Without one the selection stays and false is returned.
    static bool prv_SelectItemWithData(wxItemContainer* items, const void* data);
    // The data an item carries; null for an item out of range or a list where no item
    // carries any (a list of "None" alone, which the toolkit would refuse to be asked).
    static void* prv_ItemData(const wxItemContainer* items, int item);

    void OnHeaderButton(wxCommandEvent& event);
    void OnMouseRightDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    // The wheel over a control scrolls the panel unless the control has the focus.
    void OnChildMouseWheel(wxMouseEvent& event);
    void AddChild(wxWindowBase* child) override;
    void OnSlider(wxCommandEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);

    wxBoxSizer* _contentSizer = nullptr;
    wxBoxSizer* _mainSizer = nullptr;
    wxBoxSizer* _sections[4] = {};
    wxSkinButton* _headers[4] = {};
    wxSkinSlider* _slider = nullptr;
    bool _headerHidden[4] = {};
    int _lastMouseY = 0;
    int _scrollOffset = 0;
    int _lastSliderValue = 0;
    bool _dragging = false;
    Tool* _tool = nullptr;

private:
    void prv_Init(bool scrollable);
    void prv_CreateSlider();
    void prv_CreateSection(int section, const wxString& caption);
    wxSkinButton* prv_CreateSectionHeader(int section, const wxString& caption);
    void prv_SetHeaderState(int section, bool open);
    void prv_Collapse(int section, bool hideHeader);
    // A button whose label passes its ends grows within its room, then takes a smaller
    // font until the label fits; true when it changed.
    bool prv_FitButtonLabel(wxSkinButton* button);
    // One list or tree as FitListsToTheirEntries; true when it changed.
    bool prv_FitEntriesToTheirRoom(wxWindow* control);
    void prv_Expand(int section);
    void prv_EnableSizerItems(wxSizer* sizer, bool enable);
    void prv_ReleaseCapture();
    // The slider back in its column: scrolling the window moves every child.
    void prv_PlaceSlider();

    static const wxBitmap& prv_DropShadow();
    static const wxFont& prv_HeaderFont(const wxFont& panelFont);

    wxDECLARE_EVENT_TABLE();
};
