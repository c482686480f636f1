#pragma once

#include "foundation/DrillListener.h"
#include "foundation/DrillPage.h"
#include "foundation/VECTOR3.h"
#include "performers/GroupableObject.h"
#include "performers/Groups.h"
#include "sets/DrillTextCtrlObj.h"
#include "foundation/SetCountPosition.h"
#include "undo/UndoSingleton.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class DrillSet;
class HighlightTextCtrl;
class Performer;
class PageTextBoxControl;
class wxDC;
class wxPageSetupDialogData;
class wxWindowDestroyEvent;
struct PageRedrawState;

class DrillPanel;

// A draw call the page makes over its content, kept in the page's group "DrillPanel".
class DrillPanelGOFunction : public GroupableObject {
public:
    DrillPanelGOFunction(std::string name, void (DrillPanel::*draw)(wxDC&)) : GroupableObject(std::move(name)), _draw(draw) {}
    ~DrillPanelGOFunction() override = default;
    void Call(DrillPanel& page, wxDC& dc) const { (page.*_draw)(dc); }

private:
    void (DrillPanel::*_draw)(wxDC&);
};

// The print-layout page: one printed page of the drill (the set list's current
// subset) as a sheet of the user's paper on a desk. The same drawing serves the
// screen, the printer's page bitmap and PDF documents, so all three agree.
//
// Coordinates: field units; page units (100 to a field unit, y down, shifted by
// the canvas offset), in which the field content is drawn; panel pixels, page
// units times zoom times page scale plus the page translation times page scale.
class DrillPanel : public wxPanel, public DrillListener, public DrillPage {
public:
    DrillPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxPoint(0, 0),
               const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE | 0x0002,
               const wxString& name = "DrillPanel");
    ~DrillPanel() override;

    // State and flags.
    bool IsPrinting() const override { return _printing; }
    void SetPrinting(bool printing) { _printing = printing; }
    bool IsPdfOutput() const { return _pdfOutput; }
    void SetPdfOutput(bool pdf) { _pdfOutput = pdf; }
    bool IsOnScreen() const { return !_printing && !_pdfOutput; }
    void SetRedraw(bool redraw) { _redraw = redraw; }
    bool IsRedraw() const { return _redraw; }
    // Shows that set (-1: the current one) of the set list.
    void SetDrillSet(int set);
    DrillSet* GetDrillSet() const { return _drillSet; }
    void SetFocus() override;

    // Page geometry for a drawing area of that height (the sheet keeps the paper's proportions).
    void SetPageSize(int width, int height);
    double GetPageScale() const { return _pageScale; }
    double GetPixelsPerMillimetre() const { return _pixelsPerMM; }
    int GetPrintableWidth() const { return _printableWidth; }
    int GetPrintableHeight() const { return _printableHeight; }
    int GetPageWidth() const { return _pageWidth; }
    int GetPageHeight() const { return _pageHeight; }
    wxPoint GetFieldOrigin() const { return _fieldOrigin; }
    // Places the field in the middle of the printable area and redraws.
    void CenterPage();
    // The zoom pair and translation a page is drawn with. A page whose view was never
    // arranged (a new subset's view) follows the paper: the whole field, centred in the
    // field area; an arranged page keeps its own.
    struct PageView {
        std::pair<double, double> zoom{0.1, 0.1};
        VECTOR2 translation;
    };
    PageView GetPageView() const;
    // Whether the current page follows the paper rather than a view of its own.
    bool IsPageFittedToPaper() const;
    // The view that shows the whole field centred in the field area of this geometry.
    PageView GetFittedPageView() const;
    // Gives the current page back to the paper (the whole field, centred) and redraws.
    void FitPage();
    // Zooms the current page view by 1 + step about the middle of the printable area (undoable).
    void Zoom(float step);
    void LayoutTextBoxes();
    void ShowNotesEditor(bool show);
    HighlightTextCtrl* GetNotesEditor() const { return _notesEditor; }

    // Conversions.
    VECTOR3 FieldToPage(const VECTOR3& field) const;
    wxPoint FieldToPagePoint(float x, float y) const override;
    wxRect FieldToPageRect(float x1, float y1, float x2, float y2) const;
    VECTOR3 FieldToScreen(const VECTOR3& field) const;
    wxPoint FieldToScreenPoint(float x, float y) const override;
    wxRect FieldToScreenRect(float x1, float y1, float x2, float y2) const;
    VECTOR3 ScreenToField(const VECTOR3& point) const;
    VECTOR3 EventToField(const wxMouseEvent& event) const;
    wxSize PageToPixels(float width, float height) const override;
    float PixelsToField(float pixels) const;

    // Drawing.
    void DrawDrillPage(wxDC& dc);
    // The field and what stands on it, clipped to fieldArea (device units); returns the performers
    // waiting in the staging area that the page leaves out, being cut by its edge.
    std::vector<const Performer*> DrawPageContent(wxDC& dc, bool pdf, const wxRect& fieldArea);
    void DrawArrows(wxDC& dc);
    void DrawTextBoxes(wxDC& dc, bool pdf);
    void DrawDeskTexture(wxDC& dc, int pageWidth);
    void DrawLockIcon(wxDC& dc, int h10);
    void DrawSelectionSquare(wxDC& dc);
    void DrawCountStrip(wxDC& dc, double unit, bool pdf);
    // The PDF context measures and places text as the screen does, so the field sits alike on both.
    int GetFieldTopGap() const { return 5; }
    // The line "head" + names joined by ", " that fits room (as width measures), naming as many
    // as fit and counting the rest (" and N more"); the first name goes in whatever its width.
    static wxString FitNamesLine(const wxString& head, const wxArrayString& names, int room,
                                 const std::function<int(const wxString&)>& width);
    // The text fitted into lines of at most maxWidth (the dc's extents): the text and the breaks made.
    std::pair<wxString, int> prv_FormatTextBoxString(wxDC& dc, const wxString& text, int maxWidth);

    // Draw calls over the page content.
    Groups& GetGroups() { return _groups; }
    void AddDrawFunction(const std::string& name, void (DrillPanel::*draw)(wxDC&));
    void RemoveSelectionGroup();

    // The text-box tool's slots, which outlive the tool.
    bool HasCopiedTextBox() const { return _copiedTextBox.has_value(); }
    std::pair<const DrillTextCtrlObj*, SetCountPosition> GetCopiedTextBox() const {
        return {_copiedTextBox ? &*_copiedTextBox : nullptr, _copiedFrom};
    }
    void SetCopiedTextBox(const DrillTextCtrlObj& box, const SetCountPosition& page);
    bool HasTextBoxDefaults() const { return _textBoxDefaults.has_value(); }
    const DrillTextCtrlObj* GetTextBoxDefaults() const { return _textBoxDefaults ? &*_textBoxDefaults : nullptr; }
    void SetTextBoxDefaults(const DrillTextCtrlObj& box);
    // Whether the mouse is over the box's screen rectangle (its handles show).
    bool IsTextBoxHovered(int id) const { return _hoveredBoxes.count(id) != 0; }

    // Deferred redraw: one more full repaint once a burst of changes settles.
    void DelayedWXDraw();
    bool IsThreadRunning() const;
    void SetThreadRunning(bool running);
    // Repaints the deferred redraws have made (for tests and diagnostics).
    int GetDeferredRefreshCount() const { return _deferredRefreshes; }
    // The repaint a deferred redraw ends with (on the GUI thread).
    void OnDeferredRedraw();
    // Delays of the deferred redraw (150 ms, then steps of 250 ms).
    static constexpr int kRedrawDelayMs = 150;
    static constexpr int kRedrawExtendMs = 250;

    // Mouse handlers.
    void LeftMouseDown(wxMouseEvent& event);
    void LeftMouseUp(wxMouseEvent& event);
    void MiddleMouseDown(wxMouseEvent& event);
    void RightMouseDown(wxMouseEvent& event);
    void RightMouseUp(wxMouseEvent& event);
    void MouseMotion(wxMouseEvent& event);
    void MouseWheel(wxMouseEvent& event);

    void OnCurrentSetChanged(int set) override;
    void OnDrillPageRefresh() override;
    // Makes the box's live editor: a hidden child text control at the box's rectangle.
    void OnCreateTextBoxControl(DrillTextCtrlObj& box) override;
    // The window id every text box's editor carries.
    static constexpr int kTextBoxControlId = 1250;
    int GetTextBoxControlCount() const { return static_cast<int>(_textBoxControls.size()); }
    // The live editor of a box, null when it has none.
    wxTextCtrl* GetTextBoxEditor(const DrillTextCtrlObj& box) const;

    // The page setup the geometry reads: the frame's, or one made from the stored print setup.
    static const wxPageSetupDialogData& GetPageSetup();

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnNotesText(wxCommandEvent& event);
    void OnNotesFocusLost(wxFocusEvent& event);
    // An editor going away takes its link with it: its box falls back on its own text.
    void OnTextBoxControlDestroyed(wxWindowDestroyEvent& event);
    void prv_RefreshNow(bool deferred);
    void prv_ReadPictures();
    void prv_DrawNotes(wxDC& dc, int h10);
    void prv_DrawHeader(wxDC& dc, int h10);
    void prv_RecordSubsetUndo();
    // A press at p on a label the page draws: the label tool takes it; true when one was hit.
    bool prv_BeginLabelDrag(const VECTOR3& p);
    // Stores the view in effect as the current page's own, before it is zoomed or panned.
    void prv_ArrangePageView();
    // Names, below the field, the performers of the page that lie beyond what it shows;
    // leftOut: those of the staging area that the page did not draw.
    void prv_DrawPerformersOffPage(wxDC& dc, const wxRect& fieldArea, const std::vector<const Performer*>& leftOut);
    wxRect prv_BoxScreenRect(const DrillTextCtrlObj& box) const;
    void prv_HideEditorsOfGoneBoxes();
    // Field size (fx, fy) and the depth's major grid distance gy, as the conversions take them.
    void prv_FieldMeasures(float& fx, float& fy, float& gy) const;
    // The count strip (DrillCountStrip.cpp): what it shows, its title, one set's ticks and
    // labels, and the notice of a halt's page.
    struct CountStrip;
    CountStrip prv_PlanCountStrip() const;
    wxFont prv_DrawCountStripTitle(wxDC& dc, const CountStrip& strip, double u, bool pdf);
    int prv_DrawCountStripSet(wxDC& dc, const CountStrip& strip, int s, int x, double u, bool pdf);
    void prv_DrawHaltNotice(wxDC& dc, const CountStrip& strip, wxFont font, double u, bool pdf);

    Groups _groups{true};
    wxFont _textFont;
    wxPoint _anchor;
    double _pageScale = 1.0;
    double _pixelsPerMM = 1.0;
    int _printableWidth = 11;
    int _printableHeight = 8;
    HighlightTextCtrl* _notesEditor = nullptr;
    // The undo step taken when the present run of typing in the notes began, and
    // the page it was taken on: the run's later keystrokes fall under the same step.
    UndoSingleton::Serial _notesStep = 0;
    SetCountPosition _notesPage{0, 0, 0};
    int _pageWidth = 0;
    int _pageHeight = 0;
    wxPoint _fieldOrigin;
    wxBitmap _deskTexture;
    wxBitmap _logo;
    wxBitmap _lockIcon;
    bool _picturesRead = false;
    bool _redraw = true;
    DrillSet* _drillSet = nullptr;
    std::shared_ptr<PageRedrawState> _redrawState;
    bool _printing = false;
    bool _pdfOutput = false;
    std::optional<DrillTextCtrlObj> _copiedTextBox;
    SetCountPosition _copiedFrom{1, 0, 0};
    std::optional<DrillTextCtrlObj> _textBoxDefaults;
    std::set<int> _hoveredBoxes;
    int _deferredRefreshes = 0;
    std::vector<std::shared_ptr<PageTextBoxControl>> _textBoxControls;

    friend struct PageRedrawState;
    wxDECLARE_EVENT_TABLE();
};
