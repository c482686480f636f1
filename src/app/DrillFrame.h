#pragma once

#include "documents/DrillDocument.h"
#include "documents/TimelineRecord.h"
#include "foundation/DrillListener.h"
#include "sets/ProductionInfo.h"
#include "view/FrameAccess.h"

#include <wx/aui/framemanager.h>
#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

class DrillSetListSingleton;
class InfoPanel;
class MainToolbar;
class ModifierKeySettings;
class PanelMain;
class SetCountPosition;
class PanelTimeline;
class ToggleToolbar;
class wxDialog;
class wxMenu;
class wxTranslationHelper;
class wxMenuBar;
class PerformerMetadataList;
class ExchangeExport;
struct ExportSelection;
class PerformerListSingleton;
class ToolSingleton;

// The main window: carries the panes around the field view, runs the deferred
// start-up work (command 337) and shuts the program down in a fixed order. It
// repairs an emptied set list and keeps the production's starting set.
class DrillFrame : public wxFrame, public DrillListener, public FrameAccess {
public:
    DrillFrame(wxWindow* parent = nullptr, wxWindowID id = wxID_ANY, const wxString& title = "Cadenzia",
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(980, 750),
               long style = wxDEFAULT_FRAME_STYLE);
    ~DrillFrame() override;

    PanelMain* GetPanelMain() { return _panelMain; }

    // What the windows below the frame ask of it (see FrameAccess); the rest of
    // FrameAccess is the frame's own commands, marked override below.
    wxFrame* GetFrameWindow() override { return this; }
    MainView* GetMainView() override;
    void ShowViewModeOnToggleToolbar(int mode) override;
    void SyncToggleToolbar() override;
    void QueueToolRequest(int id) override;
    void RemoveDrillPageSelectionGroup() override;
    wxString GetProgramVersion() const override;
    wxString GetProgramPath() const override;
    bool IsFeatureEnabled(const wxString& key) const override;
    wxAuiManager* GetAuiManager() { return &_auiManager; }
    wxString GetAutoSaveFilePath() const { return _autoSaveFilePath; }
    bool HasFile() const { return _hasFileName; }
    // Without a file of its own the save command asks for a file name.
    void SetHasFile(bool hasFile) override { _hasFileName = hasFile; }
    wxPageSetupDialogData* GetPageSetupData() override { return _pageSetupData.get(); }
    wxPrintDialogData* GetPrintDialogData() override { return &_printDialogData; }
    ProductionInfo& GetProductionInfo() override { return _productionInfo; }
    TimelineRecord& GetTimelineRecord() override { return _timelineRecord; }
    DrillDocument& GetDocument() { return _document; }

    void OnSetListEmpty() override { AddSet(); }
    void OnStartingSetChanged(int set) override;
    void OnRefreshViews() override { RefreshViews(); }
    void RefreshViews() override;
    void SetViewMode(int mode, bool toolCheck) override;
    void SetToolMode(int mode);
    void ShowLoadError(const wxString& message);
    void NewDrill() override;
    void CreatePageSetupData();
    void HighlightTool(int id, bool highlight) override;
    void UpdateUndoButtons();
    void UpdateToggleToolbar() override;
    void CloseWizard();
    bool PromptSaveChanges() override;
    bool HasUnsavedChanges() const;
    // A session that ends (logout, shutdown, a kill) cannot wait for answers. The work not
    // yet saved goes to the autosave file at once, which the next start offers to open;
    // false when there was such work and it could not be written.
    bool KeepUnsavedWork();
    // Then the frame closes asking nothing, and the autosave file stays for the next start.
    // Where the work could not be kept, the close asks as always.
    void CloseForSessionEnd();
    // Whether the frame's close ends that modal dialog itself (the wizard, its prompts).
    bool IsEndedByClose(const wxDialog* dialog) const;
    void DeleteSelectedPerformers() override;
    bool PromptOpenRecoveredFile();
    // Tells the user which version is now installed, with what is new in it when the
    // notes are not empty; then records the version as installed, so that it is told once.
    void ShowWhatsNew(const wxString& version, const wxString& notes);
    // Shows that message once the start-up wizard is done (at once when none is open or to come).
    void OfferWhatsNew(const wxString& version, const wxString& notes);

    // Panes and view modes.
    void CreatePanes();
    // The language command asks the user through this helper (the application's; not owned).
    void SetTranslationHelper(wxTranslationHelper* helper) { _translationHelper = helper; }
    // Lets the user pick the interface language; the menus, bars and panes then show the one
    // picked, while the drill, its undo steps, its current set and its selection stay as they are.
    bool ChooseLanguage();
    void ShowInterfaceLanguage();
    PanelMain* CreatePanelMain();
    PanelTimeline* CreatePanelTimeline();
    MainToolbar* CreateMainToolbar();
    ToggleToolbar* CreateToggleToolbar();
    InfoPanel* CreateInfoPanel();
    // Shows or hides pane groups: 16 the information and tool panes, 64 the bars, 128 the timeline, 240 all.
    void TogglePanes(int mask) override;
    void RefreshLayout();
    MainToolbar* GetMainToolbar() { return _mainToolbar; }
    ToggleToolbar* GetToggleToolbar() { return _toggleToolbar; }
    InfoPanel* GetInfoPanel() { return _infoPanel; }
    PanelTimeline* GetPanelTimeline() override { return _panelTimeline; }

    // The menu bar, its command table and the accelerators.
    void CreateMenu();
    void CreateAcceleratorTable();
    // A shortcut typed with Shift: the key's own character picks the menu item ("Ctrl-Shift-5"
    // is the key 5 whatever Shift makes of it), else the typed character picks from the table.
    void OnShiftedShortcut(wxKeyEvent& event);
    wxMenu* GetRecentMenu() { return _recentMenu; }
    wxMenu* GetEditMenu() { return _editMenu; }
    void OnUpdateMenuFile(wxUpdateUIEvent& event);
    void OnNothing(wxCommandEvent& event);

    // File, edit and help commands.
    void OnNewDrill(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void CopySelectedPerformers();
    void CopySelectedForms();
    void PasteCopiedPerformers();
    void PasteCopiedForms();
    void SelectAllPerformers();
    void SelectAllForms();
    void OnUpdateEditCommands(wxUpdateUIEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    // Printing, preview and PDF of the drill pages; the dot sheets' preview.
    void OnPrint(wxCommandEvent& event) override;
    void OnPrintPreview(wxCommandEvent& event) override;
    void OnPreviewDotSheets(wxCommandEvent& event);
    void PreviewDotSheets(const SetCountPosition& start, const SetCountPosition& end) override;
    void OnPrintToPdf(wxCommandEvent& event);
    bool PrintToPdf(int pageStart, int pageEnd) override;
    void OnLanguage(wxCommandEvent& event);
    void OnLogSetData(wxCommandEvent& event);
    void OnOnlineHelp(wxCommandEvent& event);
    // Posted with the form's name: the current set's form of that name becomes a line.
    void OnConvertForm(wxCommandEvent& event);
    // Writes the production to "ProductionInfoTest.Cdz" in the drills folder (no menu item).
    void OnSaveProductionInfoTest(wxCommandEvent& event);
    void OnLighting(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnCredits(wxCommandEvent& event);
    // Opens the music-sync dialog when the drill has music.
    void OnSyncMusic(wxCommandEvent& event);

    // Set and subset commands; AddSet and DeleteSet are also called by the undo actions.
    void AddSet();
    void DeleteSet(int set, int subset, bool adjustTimeline, bool keepPosition) override;
    // Splits the subset of a set (-1: the current one) that holds count at that
    // count; false when a subset already starts there. The subset is not used.
    bool InsertSubset(int set, int subset, int count);
    void OnNextSet(wxCommandEvent& event);
    void OnPreviousSet(wxCommandEvent& event);
    void OnFirstSet(wxCommandEvent& event);
    void OnLastSet(wxCommandEvent& event);
    void OnAddSet(wxCommandEvent& event);
    void OnDeleteSet(wxCommandEvent& event);
    void OnConvertSetToSubset(wxCommandEvent& event);
    void OnConvertSubsetToSet(wxCommandEvent& event);
    void OnInsertSubset(wxCommandEvent& event);
    void OnRemoveSelectedFromSubset(wxCommandEvent& event);
    void OnCropSelectedFromSubset(wxCommandEvent& event);
    void OnPrependSet(wxCommandEvent& event);
    void OnUpdateSetCommands(wxUpdateUIEvent& event);

    // The modes, views and keys that the bars and accelerators reach.
    void OnToolMode(wxCommandEvent& event);
    void OnUpdateToolMode(wxUpdateUIEvent& event);
    void OnViewMode(wxCommandEvent& event);
    void OnUpdateViewMode(wxUpdateUIEvent& event);
    void OnSelectionType(wxCommandEvent& event);
    void OnUpdateSelectionType(wxUpdateUIEvent& event);
    void OnSnapTo(wxCommandEvent& event);
    void OnUpdateSnap(wxUpdateUIEvent& event);
    void OnZoomIn(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnShortcut(wxCommandEvent& event);
    void OnCameraPreset(wxCommandEvent& event);
    void OnPlayAll(wxCommandEvent& event);
    void OnPlayRange(wxCommandEvent& event);
    void OnStopPlayback(wxCommandEvent& event);
    void OnLoop(wxCommandEvent& event);
    void OnPlaybackSpeed(wxCommandEvent& event);
    void OnUpdatePlaybackCommands(wxUpdateUIEvent& event);
    void OnLoadMedia(wxCommandEvent& event);
    void OnDisplayToggle(wxCommandEvent& event);
    void OnHideSelected(wxCommandEvent& event);
    void OnShowAll(wxCommandEvent& event);
    void OnFlip(wxCommandEvent& event);
    // The arrow keys nudge the selection, unless a modifier is held or the key is meant for
    // the focused control.
    void OnCharHook(wxKeyEvent& event);
    // One nudge for an arrow key code: a tenth of the minor grid step, at the first count
    // of a subset only (elsewhere a beep).
    void OnMoveSelected(int keyCode);
    void OnDeleteSelectedPerformers(wxCommandEvent& event);

    // Tool commands: each opens its tool through the dispatcher.
    void ShowToolMode(int mode) override;
    void OnOpenTool(wxCommandEvent& event);
    void OnAddPerformerTool(wxCommandEvent& event);
    void OnGroupsTool(wxCommandEvent& event);
    void OnLabelsTool(wxCommandEvent& event);
    void OnPerformanceDetailTool(wxCommandEvent& event);
    void OnCascadeTool(wxCommandEvent& event);
    void OnCanvasEditorTool(wxCommandEvent& event);
    void OnPropsTool(wxCommandEvent& event);
    void OnRevertTool(wxCommandEvent& event);
    void OnRenderTool(wxCommandEvent& event);
    void OnMultiCurveTool(wxCommandEvent& event);
    void OnLineTool(wxCommandEvent& event);
    void OnCircleTool(wxCommandEvent& event);
    void OnBlockTool(wxCommandEvent& event);
    void OnArcTool(wxCommandEvent& event);
    void OnFollowLeaderTool(wxCommandEvent& event);
    void OnRotatePathTool(wxCommandEvent& event);
    void OnSwitchPerformerTool(wxCommandEvent& event);
    void OnSetToolRequest(wxCommandEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnUpdatePerformerCommands(wxUpdateUIEvent& event);

    void OnInit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnWizard(wxCommandEvent& event);
    // The autosave timer looks at the clock often; a tick is due every autosave interval.
    void OnTimerAutoSave(wxTimerEvent& event);
    static constexpr long long kAutoSaveIntervalMs = 60000;

    // Drill files. Save and SaveDrl report whether the drill file was written.
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event) override;
    void OnRecentFile(wxCommandEvent& event);
    // False when the drill could not be read (the user was told why).
    bool Load(const wxString& path, bool quiet) override;
    bool LoadDrl(const wxString& path);
    bool Save(const wxString& path);
    bool SaveDrl(const wxString& path);
    // Production (show) files.
    void LoadProductionInfo(wxString path, wxString otherFolder, bool quiet) override;
    bool SaveProductionInfo(wxString path);
    void SaveProductionInfoAs();
    bool LoadProduction(const wxString& drillPath, ProductionSegment* segment) override;
    bool ImportProduction(const wxString& archive, bool askBeforeOverwriting) override;
    // Exchange archives.
    void OnExportShow(wxCommandEvent& event);
    void OnExportProduction(wxCommandEvent& event);
    // Writes every segment of the production that names a drill file, with what it
    // uses, into one archive; the current drill is loaded again afterwards. False,
    // with the member that failed and why in reason, when the archive could not be
    // written whole: the file at archive then stays as it was.
    bool ExportShow(const wxString& archive, wxString& reason);
    // The ticked items of the export dialog into an exchange archive, as ExportShow.
    bool ExportProduction(const wxString& archive, const ExportSelection& selection, wxString& reason) override;
    // The current drill into the archive as Drills/<its file name>; false when it
    // could not be written (the archive's failure then says why).
    bool WriteDrillToExportFolder(ExchangeExport& archive);
    // The drill JSON and the ensemble file.
    void OnExportJson(wxCommandEvent& event);
    void OnImportJson(wxCommandEvent& event);
    void OnSaveForms(wxCommandEvent& event);
    void OnLoadForms(wxCommandEvent& event);
    void SaveEnsemble() override;
    std::shared_ptr<PerformerMetadataList> LoadEnsemble() override;

    // The title as the program sets it; the window shows it with " *" while edits are unsaved.
    void SetTitle(const wxString& title) override;
    // Puts the unsaved mark on or off the title as the undo stack's saved point says.
    void UpdateTitle();

    // Whether the orderly shutdown has run (set once the frame is closing).
    static bool IsShutDown();

private:
    // Binds every command id of the menus, bars and accelerators to its handler.
    void prv_BindCommandTable();
    void prv_BindPlaybackCommands();
    void prv_CreateMediaCtrl();
    // Writes the drill to the autosave file; false when it was not written (busy, failed).
    bool prv_WriteAutoSave();
    void prv_ReopenToolForLanguage();
    // An edit of the selection as the tool mode takes it: of the selected performers, or (one
    // undo step opened first) of the selected forms; nothing in other modes. Then the open
    // tool and the views show it.
    void prv_EditSelection(const std::function<void()>& performers, const std::function<void()>& forms);
    // The frame's own modal dialogs, which its close ends itself: the wizard and the
    // start-up prompts (null where none is open).
    std::array<wxDialog*, 3> prv_OwnDialogs() const;
    void prv_BindToolCommands();
    // SetTool with the id, then a redraw (true) or a refresh of the views.
    void prv_OpenTool(int id, bool redraw);
    void prv_UpdateMainView();
    // Whether the current position is past set 1, subset 0 (a path has somewhere to come from).
    bool prv_HasPreviousPosition() const;
    // Undo (false) or redo (true) one step, offered to the active tool first.
    void prv_StepUndo(bool redo);
    // Before a load or import: the performer mode, the 2D view, the active tool
    // closed (when asked), playback stopped, no selection; the drill is untouched.
    void prv_LeaveDocument(bool closeTool);
    // Reads a drill file into the drill; false with the message for the user.
    bool prv_ReadDrill(const wxString& path, wxString& message);

    // The drill as it stood before a load or import began, moved aside whole while
    // the new document is read: put back when it cannot be read, else let go once
    // the new drill is shown.
    class DocumentBackup {
    public:
        // Takes the current place, selection and unsaved mark, before the load
        // leaves the document (which stops playback and clears the selection).
        explicit DocumentBackup(DrillFrame& frame);
        // Lets go of the old drill if neither Restore nor Retire was called.
        ~DocumentBackup();
        // Moves the drill aside, leaving the lists empty for the new document.
        void MoveAside();
        // Puts the drill back: the same objects, undo steps, current place, unsaved
        // mark and selection.
        void Restore();
        // The new document stands: the old drill goes once the frame is idle.
        void Retire();

    private:
        DrillFrame& _frame;
        std::unique_ptr<DrillDocument::HeldDrill> _held;
        std::vector<std::string> _selected;
        int _set = 1;
        int _count = 0;
        bool _saved = true;
    };
    // Set while a document is being read or written: the autosave waits.
    struct DocumentBusy {
        explicit DocumentBusy(bool& flag) : _flag(flag), _was(flag) { _flag = true; }
        ~DocumentBusy() { _flag = _was; }
        bool& _flag;
        bool _was;
    };
    // After it: the field rebuilt, the camera on the origin, set 1 count 0.
    void prv_ShowNewDocument();
    // The save dialog of a JSON document, followed by a repaint; empty on cancel.
    wxString prv_ChooseJsonToSave(const wxString& title, const wxString& folder, const wxString& name);
    // The folder and file name a file made from the drill is offered under, with that extension.
    std::pair<wxString, wxString> prv_ProposedPlace(const wxString& extension) const;
    // An export writes the drill as its file holds it: unsaved work is saved first when the
    // user agrees. False when the export is called off.
    bool prv_SavedForExport();
    // What both exchange exports share: the archive written whole or not at all
    // (ExchangeExport::Write) and the current drill read back from its file (even a
    // missing one, when asked). False, with why in reason, when it was not written.
    bool prv_WriteExchangeArchive(const wxString& path, const char* who, bool reloadMissingDrill,
                                  const std::function<void(ExchangeExport&)>& fill, wxString& reason);
    // The menus of the menu bar, one each.
    wxMenu* prv_CreateFileMenu();
    wxMenu* prv_CreateRecentMenu();
    wxMenu* prv_CreateEditMenu();
    wxMenu* prv_CreateSelectionMenu();
    wxMenu* prv_CreateDrillMenu();
    wxMenu* prv_CreateFormsMenu();
    wxMenu* prv_CreatePerformerMenu();
    wxMenu* prv_CreateDesignMenu();
    wxMenu* prv_CreatePlaybackMenu();
    wxMenu* prv_CreateViewMenu();
    wxMenu* prv_CreateHelpMenu();

    DrillSetListSingleton* _sets = nullptr;
    PerformerListSingleton* _performers = nullptr;
    ModifierKeySettings* _modifierKeys = nullptr;
    PanelMain* _panelMain = nullptr;
    PanelTimeline* _panelTimeline = nullptr;
    MainToolbar* _mainToolbar = nullptr;
    ToggleToolbar* _toggleToolbar = nullptr;
    InfoPanel* _infoPanel = nullptr;
    wxMenuBar* _menuBar = nullptr;
    wxMenu* _recentMenu = nullptr;
    wxMenu* _editMenu = nullptr;
    // The new-drill wizard while one is open.
    wxWindow* _wizard = nullptr;
    // The start-up question about the log while it is asked; closing the frame ends it.
    wxDialog* _logPrompt = nullptr;
    // The installed-version message while it is shown; closing the frame ends it too.
    wxDialog* _whatsNewPrompt = nullptr;
    // The installed-version message waiting for the start-up wizard to end.
    bool _whatsNewPending = false;
    wxString _whatsNewVersion;
    wxString _whatsNewNotes;
    bool _startupWizardQueued = false;
    ToolSingleton* _tools = nullptr;
    wxPrintDialogData _printDialogData;
    std::unique_ptr<wxPageSetupDialogData> _pageSetupData;
    // The drill in memory was loaded from or saved to a drill file of its own.
    bool _hasFileName = false;
    wxTranslationHelper* _translationHelper = nullptr;
    wxAuiManager _auiManager;
    bool _auiReleased = false;
    wxString _titleWithoutMark;
    wxString _autoSaveFilePath;
    std::unique_ptr<wxTimer> _autoSaveTimer;
    long long _lastAutoSaveTick = 0;
    bool _documentBusy = false;
    // Closing for a session that ends: nothing is asked, and the autosave file may stay.
    bool _closingUnattended = false;
    bool _keepAutoSave = false;
    ProductionInfo _productionInfo;
    TimelineRecord _timelineRecord;
    DrillDocument _document{_productionInfo, _timelineRecord};
    // The drill a load or import replaced, let go when the frame is next idle (or
    // before the next one is moved aside, or at shutdown).
    std::unique_ptr<DrillDocument::HeldDrill> _retiredDrill;

    wxDECLARE_EVENT_TABLE();
};

// The frame's own event: a tool switch posted by the dispatcher, the tool id as the event's id.
wxDECLARE_EVENT(EVT_SET_TOOL_REQUEST, wxCommandEvent);

// The main frame, or nullptr while none exists (cleared when it is destroyed,
// so that late callers find no frame rather than a dangling one).
DrillFrame* GetDrillFrame();
