/*
 * Pairs the print layout tool with the side panel that carries its controls. The tool builds the
 * panel in CreatePanel, and both override UpdateToolDisplay to bring the shown state up to date.
 * User input reaches the panel as wx events through the event table declared at the end of the
 * class, while the page range and a copied page view are kept as panel members. The panel learns
 * its tool through SetPrintModeTool and holds a null pointer until that call.
 */
#pragma once

#include "foundation/Ids.h"
#include "foundation/VECTOR2.h"
#include "view/Tool.h"
#include "widgets/ToolPanel.h"

#include <wx/event.h>

class CdzTextCtrl;
class Gui;
class mySkinCheckBox;
class mySkinSliderHorz;
class myPropertiesButton;
class myStaticText;
class ToolPrintMode;
class wxColourPickerCtrl;
class wxColourPickerEvent;

// The print layout's tool: the page view of each page, the print tools, the
// range of pages to print and the print colours of the field.
class ToolPrintMode : public Tool {
public:
    // keepRange: the timeline's selected range stays; otherwise the whole drill is selected.
    explicit ToolPrintMode(bool keepRange);
    ~ToolPrintMode() override;
    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& /*point*/) override { return true; }
    void UpdateToolDisplay() override;
};

class ToolPMPanel : public ToolPanel {
public:
    explicit ToolPMPanel(wxWindow* parent);
    ~ToolPMPanel() override;
    void UpdateToolDisplay() override;
    // Stores a bare pointer without taking ownership, so the panel must not use it once the tool
    // is gone.
    void SetPrintModeTool(ToolPrintMode* tool) { _printModeTool = tool; }

    int GetFromPage() const { return _fromPage; }
    int GetToPage() const { return _toPage; }
    wxString GetPageRangeText() const;
    bool IsPasteEnabled() const;

    void OnButtonFitToPage(wxCommandEvent& event);
    void OnButtonSetAllPageViews(wxCommandEvent& event);
    void OnCheckLockPageView(wxCommandEvent& event);
    void OnButtonCopyView(wxCommandEvent& event);
    void OnButtonPasteView(wxCommandEvent& event);
    void OnButtonTextBoxTool(wxCommandEvent& event);
    void OnButtonArrowTool(wxCommandEvent& event);
    void OnButtonDotSheetTool(wxCommandEvent& event);
    void OnButtonPrint(wxCommandEvent& event);
    void OnButtonPrintPdf(wxCommandEvent& event);
    void OnButtonPreview(wxCommandEvent& event);
    void OnColourYardline(wxColourPickerEvent& event);
    void OnColourMajorGrid(wxColourPickerEvent& event);
    void OnColourMinorGrid(wxColourPickerEvent& event);
    void OnColourFieldNumbers(wxColourPickerEvent& event);
    void OnButtonResetColors(wxCommandEvent& event);
    void OnCheckColorAll(wxCommandEvent& event);
    void OnSliderOutlineThickness(wxCommandEvent& event);

    // The first two ids are plain numbers, while the tool ids reuse the shared cdz constants, so a
    // changed constant carries over to this enum.
    enum { ID_FIT_TO_PAGE = 2, ID_SET_ALL_VIEWS = 1070, ID_TEXT_BOX_TOOL = cdz::kToolPrintTxtCtrl,
           ID_ARROW_TOOL = cdz::kToolPrintArrow, ID_DOT_SHEET_TOOL = cdz::kToolPrintDotSheet };

private:
    void prv_SetColour(int id, const wxColour& colour);

    Gui* _gui = nullptr;
    ToolPrintMode* _printModeTool = nullptr;
    VECTOR2 _copiedTranslation;
    double _copiedZoom[2] = {0, 0};
    // Both ends start at 1, so a new panel's range begins and ends at page 1 until other values
    // are set.
    int _fromPage = 1;
    int _toPage = 1;
    // The control pointers start out null, so code that can run before they are assigned has to
    // check them.
    mySkinCheckBox* _lock = nullptr;
    myPropertiesButton* _copyView = nullptr;
    myPropertiesButton* _pasteView = nullptr;
    myStaticText* _beginText = nullptr;
    myStaticText* _endText = nullptr;
    CdzTextCtrl* _pageRange = nullptr;
    wxWindow* _print = nullptr;
    wxWindow* _savePdf = nullptr;
    wxWindow* _preview = nullptr;
    wxColourPickerCtrl* _pickers[4] = {};
    myPropertiesButton* _resetColours = nullptr;
    mySkinCheckBox* _colourAll = nullptr;
    mySkinSliderHorz* _slider = nullptr;

    wxDECLARE_EVENT_TABLE();
};
