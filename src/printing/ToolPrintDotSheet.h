#pragma once

#include "foundation/SetCountPosition.h"
#include "view/Tool.h"
#include "widgets/ToolPanel.h"

#include <wx/event.h>

#include <memory>

class CdzTextCtrl;
class DrillPanel;
class mySkinCheckBox;
class mySkinSliderHorz;
class mySpinCtrl;
class myStaticText;
class PrintoutDotSheet;
class wxChoice;

// The dot-sheet tool: shows one page of the dot sheets on the print-layout page
// and prints, previews or saves them as PDF.
class ToolPrintDotSheet : public Tool {
public:
    explicit ToolPrintDotSheet(DrillPanel* page);
    ~ToolPrintDotSheet() override;
    ToolPanel* CreatePanel(wxWindow* parent) override;

private:
    DrillPanel* _page = nullptr;
};

class ToolPDSPanel : public ToolPanel {
public:
    explicit ToolPDSPanel(wxWindow* parent);
    ~ToolPDSPanel() override;
    void UpdateToolDisplay() override;

    // Shows a dot-sheet page in place of the drill page while the tool is open.
    class DotSheetEventHandler : public wxEvtHandler {
    public:
        DotSheetEventHandler(DrillPanel* page, PrintoutDotSheet* printout) : _page(page), _printout(printout) {}
        void SetPage(int page) { _shown = page; }
        int GetPage() const { return _shown; }
        // Draws the page shown at the panel's height, in the paper's proportions.
        void DrawPage(wxDC& dc, const wxSize& size);

    private:
        void OnPaint(wxPaintEvent& event);
        void OnRightDown(wxMouseEvent& event);
        void OnSwallowMouse(wxMouseEvent& event);
        void OnSwallowKey(wxKeyEvent& event);
        DrillPanel* _page;
        PrintoutDotSheet* _printout;
        int _shown = 1;
        wxDECLARE_EVENT_TABLE();
    };

    PrintoutDotSheet* GetPrintout() const { return _printout.get(); }
    DotSheetEventHandler* GetPageHandler() const { return _handler.get(); }
    int GetFirstPage() const { return _firstPage; }
    int GetLastPage() const { return _lastPage; }
    int GetCurrentPage() const { return _currentPage; }
    int GetFontSize() const { return _fontSize; }
    // Shows that page (clamped to the pages there are).
    void ShowPage(int page);
    void SetFontSize(int size);
    void SetFormat(int format);
    // Writes the pages to path without asking; false (after telling the user) when nothing was written.
    bool SavePdfTo(const wxString& path);
    // The confirmation's text for printing or saving.
    wxString ConfirmationText(bool forPrinting);

    void OnSpinPage(wxCommandEvent& event);
    void OnSliderPage(wxCommandEvent& event);
    void OnSpinFontSize(wxCommandEvent& event);
    void OnSliderFontSize(wxCommandEvent& event);
    void OnChoiceFormat(wxCommandEvent& event);
    void OnChoicePerformers(wxCommandEvent& event);
    void OnCheckOption(wxCommandEvent& event);
    void OnCheckStepfolio(wxCommandEvent& event);
    void OnCheckShortForms(wxCommandEvent& event);
    void OnButtonResetGridNames(wxCommandEvent& event);
    void OnTextGridName(wxCommandEvent& event);
    void OnButtonPrint(wxCommandEvent& event);
    void OnButtonSavePdf(wxCommandEvent& event);
    void OnButtonPreview(wxCommandEvent& event);

    enum { ID_SPIN_PAGE = 10000, ID_SPIN_FONT = 10001, ID_GRID_NAME = 10003 };
    enum Option { kAllBlack, kRealNames, kMerge, kStepSize, kColloquial, kExpressive, kRehearsalMark, kOptions };

private:
    void prv_RefreshPages();
    bool prv_ConfirmOutput(bool forPrinting);

    std::unique_ptr<PrintoutDotSheet> _printout;
    std::unique_ptr<DotSheetEventHandler> _handler;
    DrillPanel* _page = nullptr;
    int _fontSize = 12;
    int _firstPage = 1, _lastPage = 1, _firstSelected = 1, _lastSelected = 1;
    SetCountPosition _rangeStart{1, 0, 0};
    SetCountPosition _rangeEnd{1, 0, 0};
    int _currentPage = 1;
    mySpinCtrl* _pageSpin = nullptr;
    myStaticText* _pageCount = nullptr;
    mySkinSliderHorz* _pageSlider = nullptr;
    mySpinCtrl* _fontSpin = nullptr;
    mySkinSliderHorz* _fontSlider = nullptr;
    wxChoice* _format = nullptr;
    mySkinCheckBox* _options[kOptions] = {};
    myStaticText* _beginText = nullptr;
    myStaticText* _endText = nullptr;
    wxChoice* _performersChoice = nullptr;
    mySkinCheckBox* _stepfolio = nullptr;
    mySkinCheckBox* _shortForms = nullptr;
    CdzTextCtrl* _gridNames[24] = {};

    wxDECLARE_EVENT_TABLE();
};
