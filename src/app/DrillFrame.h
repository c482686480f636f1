#pragma once

#include "files/DrillDocument.h"
#include "files/TimelineRecord.h"
#include "foundation/DrillListener.h"
#include "sets/ProductionInfo.h"

#include <wx/aui/framemanager.h>
#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>
#include <set>

class DrillSetListSingleton;
class ModifierKeySettings;
class PanelMain;
class PerformerMetadataList;
class wxZipOutputStream;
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
    bool HasFile() const { return _hasFileName; }
    wxPageSetupDialogData* GetPageSetupData() { return _pageSetupData.get(); }
    wxPrintDialogData* GetPrintDialogData() { return &_printDialogData; }
    ProductionInfo& GetProductionInfo() { return _productionInfo; }
    TimelineRecord& GetTimelineRecord() { return _timelineRecord; }
    DrillDocument& GetDocument() { return _document; }

    void AddSet() {}
    void OnSetListEmpty() override { AddSet(); }
    void OnStartingSetChanged(int set) override;
    void OnRefreshViews() override { RefreshViews(); }
    void RefreshViews();
    void SetViewMode(int mode, bool toolCheck);
    void SetToolMode(int mode);
    void ShowLoadError(const wxString& message);
    void NewDrill();
    // Splits the subset of a set (-1: the current one) that holds count at that
    // count; false when a subset already starts there. The subset is not used.
    bool InsertSubset(int set, int subset, int count);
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
    // The autosave timer looks at the clock often; a tick is due every autosave interval.
    void OnTimerAutoSave(wxTimerEvent& event);
    static constexpr long long kAutoSaveIntervalMs = 60000;

    // Drill files. Save and SaveDrl report whether the drill file was written.
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void Load(const wxString& path, bool quiet);
    bool LoadDrl(const wxString& path);
    bool Save(const wxString& path);
    bool SaveDrl(const wxString& path);
    // Production (show) files.
    void LoadProductionInfo(wxString path, wxString otherFolder, bool quiet);
    bool SaveProductionInfo(wxString path);
    void SaveProductionInfoAs();
    bool LoadProduction(const wxString& drillPath, ProductionSegment* segment);
    bool ImportProduction(const wxString& archive, bool askBeforeOverwriting);
    // Exchange archives.
    void OnExportShow(wxCommandEvent& event);
    void OnExportProduction(wxCommandEvent& event);
    // Writes every segment of the production that has a drill file, with what it
    // uses, into one archive; the current drill is loaded again afterwards. False
    // when the archive could not be written.
    bool ExportShow(const wxString& archive);
    bool WriteDrillToExportFolder(wxZipOutputStream& zip, std::set<wxString>& added);
    // The drill JSON and the ensemble file.
    void OnExportJson(wxCommandEvent& event);
    void OnImportJson(wxCommandEvent& event);
    void OnSaveForms(wxCommandEvent& event);
    void OnLoadForms(wxCommandEvent& event);
    void SaveEnsemble();
    std::shared_ptr<PerformerMetadataList> LoadEnsemble();

    // Whether the orderly shutdown has run (set once the frame is closing).
    static bool IsShutDown();

private:
    // Around a load or import: the performer mode, the 2D view, set 1 count 0, no undo, no selection.
    void prv_ResetForNewDocument(bool closeToolAndProduction);
    // After it: the field rebuilt, the camera on the origin, set 1 count 0.
    void prv_ShowNewDocument();
    // The save dialog of a JSON document, followed by a repaint; empty on cancel.
    wxString prv_ChooseJsonToSave(const wxString& title);

    DrillSetListSingleton* _sets = nullptr;
    PerformerListSingleton* _performers = nullptr;
    ModifierKeySettings* _modifierKeys = nullptr;
    PanelMain* _panelMain = nullptr;
    ToolSingleton* _tools = nullptr;
    wxPrintDialogData _printDialogData;
    std::unique_ptr<wxPageSetupDialogData> _pageSetupData;
    // The drill in memory was loaded from or saved to a drill file of its own.
    bool _hasFileName = false;
    wxAuiManager _auiManager;
    bool _auiReleased = false;
    wxString _autoSaveFilePath;
    std::unique_ptr<wxTimer> _autoSaveTimer;
    long long _lastAutoSaveTick = 0;
    ProductionInfo _productionInfo;
    TimelineRecord _timelineRecord;
    DrillDocument _document{_productionInfo, _timelineRecord};

    wxDECLARE_EVENT_TABLE();
};

// The main frame, or nullptr while none exists (cleared when it is destroyed,
// so that late callers find no frame rather than a dangling one).
DrillFrame* GetDrillFrame();
