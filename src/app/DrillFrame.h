#pragma once

#include "foundation/DrillListener.h"
#include "sets/ProductionInfo.h"

#include <wx/aui/framemanager.h>
#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

class DrillSetListSingleton;
class ModifierKeySettings;
class PanelMain;
class PerformerListSingleton;
class ToolSingleton;

// The main window: carries the panes around the field view, runs the deferred
// start-up work (command 337) and shuts the program down in a fixed order. It
// repairs an emptied set list and keeps the production's starting set.
class DrillFrame : public wxFrame, public DrillListener {
public:
    DrillFrame(wxWindow* parent = nullptr, wxWindowID id = wxID_ANY, const wxString& title = "Cadenzia",
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(980, 750),
               long style = wxDEFAULT_FRAME_STYLE);
    ~DrillFrame() override;

    PanelMain* GetPanelMain() { return _panelMain; }
    wxAuiManager* GetAuiManager() { return &_auiManager; }
    wxString GetAutoSaveFilePath() const { return _autoSaveFilePath; }
    bool HasFile() const { return _hasFile; }
    wxPageSetupDialogData* GetPageSetupData() { return _pageSetupData.get(); }
    wxPrintDialogData* GetPrintDialogData() { return &_printDialogData; }
    ProductionInfo& GetProductionInfo() { return _productionInfo; }

    void AddSet() {}
    void OnSetListEmpty() override { AddSet(); }
    void OnStartingSetChanged(int set) override;
    void RefreshViews();
    void SetViewMode(int mode, bool toolCheck);
    void SetToolMode(int mode);
    void ShowLoadError(const wxString& message);
    void NewDrill();
    void CreatePageSetupData();
    void HighlightTool(int id, bool highlight) { (void)id, (void)highlight; }
    void UpdateUndoButtons() {}
    void UpdateToggleToolbar() {}
    // Shows or hides the docked panes of a mask (stand-in until the panes can be toggled).
    void TogglePanes(int /*mask*/) {}
    void CloseWizard() {}
    bool PromptSaveChanges();
    bool HasUnsavedChanges() const;
    void DeleteSelectedPerformers();
    bool PromptOpenRecoveredFile();
    void CreatePanes();

    void OnInit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnWizard(wxCommandEvent& event);
    void OnTimerAutoSave(wxTimerEvent& event);
    void OnSaveDrill(wxCommandEvent& event);

    // Whether the orderly shutdown has run (set once the frame is closing).
    static bool IsShutDown();

private:
    DrillSetListSingleton* _sets = nullptr;
    PerformerListSingleton* _performers = nullptr;
    ModifierKeySettings* _modifierKeys = nullptr;
    PanelMain* _panelMain = nullptr;
    ToolSingleton* _tools = nullptr;
    wxPrintDialogData _printDialogData;
    std::unique_ptr<wxPageSetupDialogData> _pageSetupData;
    bool _hasFile = false;
    wxAuiManager _auiManager;
    bool _auiReleased = false;
    wxString _autoSaveFilePath;
    std::unique_ptr<wxTimer> _autoSaveTimer;
    ProductionInfo _productionInfo;

    wxDECLARE_EVENT_TABLE();
};

// The main frame, or nullptr while none exists (cleared when it is destroyed,
// so that late callers find no frame rather than a dangling one).
DrillFrame* GetDrillFrame();
