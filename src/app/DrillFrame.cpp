/*
 * Runs the program's main window: it builds the panes and tools, starts and ends the session, and
 * carries out the file commands for drills, shows, JSON and exchange archives. Commands that
 * replace the drill offer unsaved work for saving and close the active editor first. A load then
 * moves the open drill aside in a DocumentBackup, reads the new one, and either puts the old one
 * back or retires it. Performers, sets, undo steps and tools live in singletons, which OnClose
 * takes down in a fixed order. A shutdown flag keeps late events from working on a closed frame.
 */
#include "app/DrillFrame.h"
#include "view/PixelHeightFont.h"

#include "foundation/Ids.h"
#include "view/CommandIds.h"

#include "app/Cadenzia.h"
#include "dialogs/DialogExport.h"
#include "dialogs/DialogPrompts.h"
#include "widgets/DialogOverwrite.h"
#include "widgets/PictureFile.h"
#include "dialogs/Wizard.h"
#include "archive/SafeFileWriter.h"
#include "app/InfoPanel.h"
#include "app/MainToolbar.h"
#include "app/ToggleToolbar.h"
#include "app/WebServices.h"
#include "app/myAuiDockArt.h"
#include "timeline/PanelTimeline.h"
#include "documents/DrillJson.h"
#include "documents/ExchangeArchive.h"
#include "documents/ExchangeExport.h"
#include "documents/MusicLink.h"
#include "documents/ProductionFile.h"
#include "performers/PerformerMetadataList.h"
#include "foundation/Clock.h"
#include "foundation/DebugTextStream.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"
#include "uniforms/Uniform.h"
#include "view/InterfaceBitmaps.h"
#include "foundation/Misc.h"
#include "foundation/ModifierKeySettings.h"
#include "models/DrumSetSingleton.h"
#include "printing/PrintHelpers.h"
#include "printing/DrillPanel.h"
#include "models/FlagSingleton.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "foundation/PromptService.h"
#include "view/PromptOver.h"
#include "performers/PerformerListSingleton.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "props/Prop.h"
#include "props/PropMulti.h"
#include "timeline/DrillMediaCtrl.h"
#include "app/PanelMain.h"
#include "tools/ToolShowManager.h"
#include "tools/ToolSingleton.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

// The generic dialog builds on the message dialog's base, declared here.
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/busyinfo.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/wupdlock.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <wx/icon.h>
#include <wx/log.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {
// What GetDrillFrame returns. The destructor clears it only while it still points to the frame
// being destroyed, so that a frame made later keeps its place.
DrillFrame* gDrillFrame = nullptr;
// Set at the very end of OnClose and reset by the next constructor. Idle events, queued calls and
// start-up commands test it, because the frame object can outlive its close for a while, with the
// singletons they would use already deleted.
bool gDrillFrameShutDown = false;
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(DrillFrame, wxFrame)
    EVT_MENU(cdz::kCmdInit, DrillFrame::OnInit)
    EVT_MENU(cdz::kCmdWizard, DrillFrame::OnWizard)
    EVT_TIMER(cdz::kCmdAutoSaveTimer, DrillFrame::OnTimerAutoSave)
    EVT_MENU(cdz::kCmdOpen, DrillFrame::OnOpen)
    EVT_MENU(cdz::kCmdSave, DrillFrame::OnSave)
    EVT_MENU(cdz::kCmdSaveAs, DrillFrame::OnSaveAs)
    EVT_MENU_RANGE(cdz::kCmdRecentFirst, cdz::kCmdRecentLast, DrillFrame::OnRecentFile)
    EVT_MENU(cdz::kCmdExportProduction, DrillFrame::OnExportProduction)
    EVT_MENU(cdz::kCmdExportShow, DrillFrame::OnExportShow)
    EVT_MENU(cdz::kCmdExportJson, DrillFrame::OnExportJson)
    EVT_MENU(cdz::kCmdImportJson, DrillFrame::OnImportJson)
    EVT_MENU(cdz::kCmdSaveForms, DrillFrame::OnSaveForms)
    EVT_MENU(cdz::kCmdLoadForms, DrillFrame::OnLoadForms)
    EVT_CLOSE(DrillFrame::OnClose)
wxEND_EVENT_TABLE()
    // clang-format on

    DrillFrame::DrillFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, "frame"), _titleWithoutMark(title) {
    gDrillFrameShutDown = false;
    wxLogStatus("DrillFrame::DrillFrame");
    gDrillFrame = this;
    FrameAccess::Register(this);
    DrillListener::Add(this);

    _auiManager.SetManagedWindow(this);
    _auiManager.SetArtProvider(new myAuiDockArt());
    const wxBitmap iconBitmap = cdz::misc::ReadBitmap("bitmaps/icon1.png", wxBITMAP_TYPE_PNG);
    if (iconBitmap.IsOk()) {
        wxIcon icon;
        icon.CopyFromBitmap(iconBitmap);
        SetIcon(icon);
    }
    SetFont(cdz::view::AtPixelHeight(GetFont(), 10));

    _sets = DrillSetListSingleton::GetInstance();
    _sets->SetProduction(&_productionInfo);
    _performers = PerformerListSingleton::GetInstance();
    _modifierKeys = ModifierKeySettings::Instance();
    _hasFileName = false;
    CreateMenu();
    CreatePageSetupData();
    CreatePanes();
    CreateAcceleratorTable();
    prv_BindCommandTable();
    // Idle events can still arrive after the close handler has deleted the singletons, hence the
    // test. Skip passes the event on, so that the toolkit's own idle work is still done.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        if (!gDrillFrameShutDown) {
            UpdateTitle();
        }
        event.Skip();
    });
    _tools = ToolSingleton::Instance();
    // The tools are given the docking manager and the frame before the first tool is set, so that
    // it opens with both at hand. The Update that follows lays out the panes added up to then.
    _tools->SetAuiManager(&_auiManager);
    _tools->SetFrame(this);
    _tools->SetTool(cdz::kToolWelcome);
    _auiManager.Update();
    // A drill that names a canvas file takes its field from that file. One that
    // cannot be read has been reported; the drill keeps naming it, so that saving
    // the drill again does not drop the reference.
    _document.SetCanvasFileLoader([this](const wxString& path) {
        if (!Gui::Instance()->LoadField(path, this)) {
            FieldView::Get().GetFieldSettings().SetCanvasName(path);
        }
    });
}

// Has to work after OnClose as well as without it, so the steps test what is left to do. After a
// regular close the timeline pointer is null, the tools are gone and _auiReleased is set, which
// leaves little more than taking the frame off the places where the constructor registered it.
DrillFrame::~DrillFrame() {
    DrillListener::Remove(this);
    _retiredDrill.reset();
    // The set list may outlive a frame destroyed without its close handler (tests).
    if (DrillSetListSingleton::HasInstance()) {
        DrillSetListSingleton::GetInstance()->SetProduction(nullptr);
    }
    // A frame destroyed without its close handler (tests) takes its timeline away from the lists.
    if (_panelTimeline != nullptr) {
        DrillSetListSingleton::GetInstance()->SetTimeline(nullptr);
        PerformerListSingleton::GetInstance()->SetTimeline(nullptr);
    }
    _autoSaveTimer.reset();
    // A frame destroyed without its close handler (tests): its tools go first, their windows with the frame.
    if (ToolSingleton::HasInstance() && ToolSingleton::Instance()->GetFrame() == this) {
        ToolSingleton::Instance()->SetFrame(nullptr);
        ToolSingleton::Instance()->SetAuiManager(nullptr);
        ToolSingleton::DeleteInstance();
    }
    // A frame destroyed without its close handler (tests) still lets go of the panes.
    if (!_auiReleased) {
        // The manager hooks itself into the event handling of the window it manages, and wxWidgets
        // wants it released before that window is destroyed. _auiReleased keeps this from
        // happening twice.
        _auiManager.UnInit();
    }
    if (gDrillFrame == this) {
        gDrillFrame = nullptr;
    }
    FrameAccess::Unregister(this);
}

bool DrillFrame::IsShutDown() { return gDrillFrameShutDown; }

// Copies the starting set into the current segment, the same field that Load fills after reading a
// drill. Without a current segment nothing is recorded.
void DrillFrame::OnStartingSetChanged(int set) {
    if (ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment)) {
        segment->SetStartingSet(set);
    }
}

void DrillFrame::CreatePanes() {
    wxLogStatus("DrillFrame::CreatePanes");
    _auiManager.AddPane(CreatePanelMain(), wxAuiPaneInfo().Name("panelMain").CenterPane().PaneBorder(false));
    _auiManager.AddPane(CreatePanelTimeline(), wxAuiPaneInfo()
                                                   .Name("PanelTimeline")
                                                   .Bottom()
                                                   .MinSize(800, 76)
                                                   .BestSize(800, 112)
                                                   .CloseButton(false)
                                                   .CaptionVisible(false)
                                                   .PaneBorder(false)
                                                   .Floatable(false)
                                                   .Fixed());
    // The two toolbars share one kind of pane, fixed and without a frame, at the top. Besides name
    // and caption, only the row and the height differ: row 0 is at least 39 pixels high and row 1
    // at least 23.
    const auto bar = [](const wxString& name, const wxString& caption, int row, int minHeight) {
        return wxAuiPaneInfo()
            .Name(name)
            .Caption(caption)
            .Top()
            .Row(row)
            .Position(0)
            .MinSize(30, minHeight)
            .CloseButton(false)
            .CaptionVisible(false)
            .Dockable(false)
            .Fixed()
            .Movable(false)
            .PaneBorder(false);
    };
    _auiManager.AddPane(CreateMainToolbar(), bar("tb", _("Toolbar"), 0, 39));
    _auiManager.AddPane(CreateToggleToolbar(), bar("tbt", _("Toggle Toolbar"), 1, 23));
    _auiManager.AddPane(CreateInfoPanel(), wxAuiPaneInfo()
                                               .Name("Information")
                                               .Left()
                                               .Row(0)
                                               .Position(1)
                                               .BestSize(150, 110)
                                               .CloseButton(false)
                                               .CaptionVisible(false)
                                               .Floatable(false)
                                               .Fixed());
    // Panes are hidden first and then shown by name, so a pane added above but not named in the
    // list below stays hidden until something else shows it. The names must match those given to
    // AddPane: for an unknown name the manager hands back a null pane, and nothing is shown.
    wxAuiPaneInfoArray& panes = _auiManager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        if (!panes[i].IsToolbar()) {
            panes[i].Hide();
        }
    }
    for (const char* name : {"PanelTimeline", "panelMain", "Information", "tb", "tbt"}) {
        _auiManager.GetPane(name).Show();
    }
    prv_CreateMediaCtrl();
}

void DrillFrame::CreatePageSetupData() {
    _pageSetupData = std::make_unique<wxPageSetupDialogData>();
    cdz::print::SyncPageSetup(*_pageSetupData);
}

void DrillFrame::ShowLoadError(const wxString& message) {
    // The drill that was open stays: a file that could not be read takes nothing away.
    PromptOver(this)->ShowMessage(message, _("Cadenzia Error"), wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP);
}

// Empties the open document in place and leaves one segment, one set and no file name, so that the
// next Save asks where to write. Nothing is kept for going back and nobody is asked: a caller with
// unsaved work to protect has to call PromptSaveChanges first.
void DrillFrame::NewDrill() {
    // The show manager stays open across a new drill; another tool gives way to the default one.
    if (_tools != nullptr && _tools->GetCurrentToolId() != cdz::kToolShowManager) {
        _tools->SetTool(cdz::kToolDefault);
    }
    // The undo steps name objects of the old drill, so they go before those objects are deleted.
    UndoSingleton::Instance()->Clear();
    FieldView::Get().GetFieldSettings().SetDefaults();
    _productionInfo.Clear();
    _productionInfo.SetNumberOfSegments(1);
    _productionInfo.SetCurrentSegment(0);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    // The selection refers to performers, so it is dropped before the list is emptied.
    performers->ClearSelection();
    performers->GetGroups().DeleteGroup("SELECTION2", false);
    performers->Clear();
    // A new drill numbers its performers from 1, as a drill read from a file goes on from its own.
    performers->SetLastPerformerNumber(0);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->ClearFormSelection();
    sets->Clear();
    _timelineRecord.Reset();
    if (_panelTimeline != nullptr) {
        _panelTimeline->Reset();
    }
    sets->AddNewSet(8, -1, false, true);
    sets->SetCurrentSetAndCount(1, 0);
    // The read-out counted the performers of the drill before.
    performers->ShowSelectedCount();
    SetTitle(wxString("Cadenzia ~ ") + _("New Drill"));
    _hasFileName = false;
    if (_panelMain != nullptr && _panelMain->GetDrillPanel() != nullptr) {
        // The new set's page follows the paper: the whole field, centred.
        _panelMain->GetDrillPanel()->SetDrillSet(1);
    }
}

// Brings the screen in line with the document after a change. The performer list, the main panel
// and its print page are tested one by one, so this may be called while some of them do not exist.
void DrillFrame::RefreshViews() {
    // Undo, redo, a load or a command may have moved performers or changed the selection.
    if (PerformerListSingleton::HasInstance()) {
        PerformerListSingleton::GetInstance()->RefreshLargestStep();
    }
    if (_panelMain != nullptr) {
        if (_panelMain->GetDrillPanel() != nullptr) {
            _panelMain->GetDrillPanel()->SetRedraw(true);
        }
        _panelMain->UpdateView();
    }
}

// Switches the main panel, the toggle bar and the tools to a view and keeps tool and view
// compatible. With checkTool, an open studio editor is closed first, and if it refuses, the view
// stays as it is. After the switch, a print tool left over in another view is closed, and the
// print layout gets its own tool.
void DrillFrame::SetViewMode(int mode, bool checkTool) {
    int current = _tools != nullptr ? _tools->GetCurrentToolId() : 0;
    const bool editor = ToolSingleton::IsStudioEditor(current);
    if (checkTool && editor && _tools != nullptr) {
        if (!_tools->SetTool(0)) {
            return;
        }
        // An editor opened from the print layout hands over to the print-mode tool.
        current = _tools->GetCurrentToolId();
    }
    if (_toggleToolbar != nullptr) {
        // The toggle bar and the tools are told only the main view: the 2D editor counts as 2D and
        // the close-up as 3D. The main panel gets the exact mode.
        const int shown = mode == cdz::kViewEditor2D ? cdz::kView2D : mode == cdz::kViewCloseUp ? cdz::kView3D : mode;
        _toggleToolbar->SetViewMode(shown);
    }
    if (_panelMain != nullptr) {
        _panelMain->SwitchView(mode);
    }
    if (_tools != nullptr) {
        _tools->SetViewMode(mode == cdz::kViewEditor2D ? cdz::kView2D : mode == cdz::kViewCloseUp ? cdz::kView3D : mode);
    }
    UpdateToggleToolbar();
    RefreshLayout();
    // Judged by the tool as it stood before the switch. Leaving the print layout with one of these
    // tools active closes that tool below, so that none of them outlives the view it belongs to.
    const bool printTool = current == cdz::kViewPrintLayout || current == cdz::kToolPrintTxtCtrl ||
                           current == cdz::kToolPrintArrow || current == cdz::kToolPrintDotSheet;
    if (_tools != nullptr && printTool && mode != cdz::kViewPrintLayout) {
        _tools->SetTool(0);
    }
    // The same constant serves as view mode and as tool id, so entering the print layout also
    // activates the tool of that number, and the toggle bar is updated once more to show it.
    if (_tools != nullptr && mode == cdz::kViewPrintLayout) {
        _tools->SetTool(cdz::kViewPrintLayout);
        UpdateToggleToolbar();
    }
}

void DrillFrame::SetToolMode(int mode) {
    // The dispatcher keeps the mode; the toggle bar shows it.
    if (_tools != nullptr) {
        _tools->SetToolMode(mode);
    }
    if (_toggleToolbar != nullptr && _tools != nullptr) {
        // The bar gets the mode read back from the dispatcher, not the one asked for, so the two
        // agree even if the dispatcher settled on another.
        _toggleToolbar->SetToolMode(_tools->GetToolMode());
    }
}

// Two things count as unsaved: an undo state not marked as saved, and a drill with performers that
// lacks a drill file of its own or whose show file is not on the disk. An imported drill with 40
// performers is therefore unsaved even while the undo state says saved. An empty drill depends on
// the undo state alone.
bool DrillFrame::HasUnsavedChanges() const {
    if (!UndoSingleton::Instance()->IsSaved()) {
        return true;
    }
    if (_performers == nullptr || _performers->GetPerformerCount() == 0) {
        return false;
    }
    const wxString production = _productionInfo.GetProductionPath();
    // The show file counts too: if it is deleted, or if the user cancels its dialog during a first
    // save, the drill goes on being unsaved although its own file was written.
    return !(_hasFileName && !production.empty() && wxFileExists(production));
}

// True means that the caller may replace or close the drill: nothing was unsaved, the save worked,
// or the user chose No and gives the changes up. False means that the drill must stay.
bool DrillFrame::PromptSaveChanges() {
    if (!HasUnsavedChanges()) {
        return true;
    }
    const wxString message = wxString(_("Warning: Some changes have not been saved,")) + "\n" +
                             _("would you like to save them now?") + "\n" + _("Any unsaved changes may be lost.");
    const int answer = PromptOver(this)->ShowMessage(message, _("Cadenzia - Drill Design for Marching Bands"),
                                                     wxYES_NO | wxCANCEL | wxICON_WARNING | wxCENTRE | wxSTAY_ON_TOP);
    if (answer == wxCANCEL) {
        return false;
    }
    if (answer == wxYES) {
        wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
        OnSave(save);
        // A save that did not happen (refused, failed) must not let the caller drop the drill.
        return !HasUnsavedChanges();
    }
    return true;
}

// Asks first, then closes the active tool, and deletes only when both went through, so a No or a
// refusing editor leaves the performers and the selection untouched.
void DrillFrame::DeleteSelectedPerformers() {
    PerformerGroup* selection = _performers != nullptr ? _performers->GetSelection(true) : nullptr;
    if (selection == nullptr || selection->GetCount() == 0) {
        wxLogStatus("DrillFrame::DeleteSelectedPerformers: No selection.");
        return;
    }
    const int answer = PromptOver(this)->ShowMessage(
        _("Are you sure you want to delete these Performers?\nThis action cannot be undone."),
        _("Cadenzia - Drill Design for Marching Bands"), wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION);
    if (answer != wxYES) {
        return;
    }
    // An editor that keeps its unsaved work open (Cancel) keeps the performers as well.
    if (_tools != nullptr && !_tools->SetTool(0)) {
        return;
    }
    if (_panelMain != nullptr && _panelMain->GetGLWindow() != nullptr) {
        // Done before the deletion, while the performers that the 3D view can pick still exist.
        _panelMain->GetGLWindow()->ResetPickNames();
    }
    _performers->DeleteSelectedPerformers();
    // The deletion cannot be undone, as the question says, so the document is marked as changed by
    // hand here.
    UndoSingleton::Instance()->MarkChanged();
}

// The deferred start of the session. It settles how the last session ended, looks for a new
// version, starts the autosave timer, offers a recovered file or else the wizard, and then sets up
// the first view. The autosave path has to be settled before the recovery question, which looks
// for a file at that path.
void DrillFrame::OnInit(wxCommandEvent&) {
    // A frame closed before its deferred start (a session ended as the window came up)
    // does not start: its start would reopen the settings the close has just written
    // and mark the session as not closed properly.
    if (gDrillFrameShutDown) {
        wxLogStatus("DrillFrame::OnInit: the frame was closed before its start");
        return;
    }
    wxLogStatus("DrillFrame::OnInit: start");
    GlobalSettings* settings = GlobalSettings::Instance();
    AdministrationSettings* admin = settings->GetAdministrationSettings();
    Cadenzia* app = GetCadenziaApp();
    const bool anotherInstance = app != nullptr && app->IsAnotherInstanceRunning();

    // The flag is stored as false for as long as the program runs and set to true at the end of
    // OnClose, so a run that never got there is noticed at the next start. While another instance
    // runs, false may only mean that this other one is still open, so nothing is concluded from
    // it.
    if (admin->IsClosedProperly() || anotherInstance) {
        wxLogStatus("DrillFrame::OnInit: Cadenzia closed properly last time");
        admin->SetClosedProperly(false);
        settings->Save();
    } else if (!WebServices::Get().HasLogServer()) {
        // Nowhere to send the log: offering to send it would promise what cannot happen.
        wxLogStatus("Cadenzia didn't close properly last time! No log server in this build: not asking to send log");
    } else {
        wxLogStatus("Cadenzia didn't close properly last time! Asking to send log");
        if (admin->IsAskToSendLogs()) {
            auto* dialog = new DialogAskToSendLog(this, -1, "Cadenzia", wxDefaultPosition, wxSize(522, 240),
                                                  wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
            // Goes null when the dialog is deleted while its question is open, which the plain
            // pointer could not tell. _logPrompt is what lets OnClose find the dialog and end its
            // loop.
            wxWeakRef<wxDialog> alive(dialog);
            _logPrompt = dialog;
            const int answer = cdz::RunDialog(*dialog);
            _logPrompt = nullptr;
            // The frame may have been closed while the question was open.
            if (!alive || gDrillFrameShutDown) {
                return;
            }
            dialog->Destroy();
            admin->SetSendLogs(answer == DialogAskToSendLog::kSend);
            settings->Save();
        } else {
            wxLogStatus("User does not want to be asked if the logs should be sent or not");
        }
        if (admin->IsSendLogs()) {
            if (app == nullptr || !app->SendLogToServer(true)) {
                wxLogError("DrillFrame::OnInit Logs could not be sent to server.");
            }
        } else {
            wxLogStatus("User does not want logs to be sent");
        }
    }

    if (app != nullptr) {
        app->CheckForNewVersion();
        const wxString version = app->GetVersionString();
        if (settings->IsNewVersion(version)) {
            wxWeakRef<DrillFrame> frame(this);
            // Without notes (no service, or none to be had) the message still tells the version.
            // An answer coming after the frame has gone is dropped: the next start tells it again.
            // The start-up goes on; the message waits for the start-up wizard.
            _startupWizardQueued = true;
            app->FetchVersionUpdatesFromAPI(version, [frame, version](const wxString& notes) {
                if (frame && !gDrillFrameShutDown) {
                    frame->OfferWhatsNew(version, notes);
                }
            });
        }
    }

    // A second instance keeps an autosave file of its own, so that neither
    // overwrites nor deletes the other's.
    _autoSaveFilePath = cdz::misc::GetAutoSavePath();
    if (anotherInstance) {
        // The process number keeps the names apart: process 4321 writes __autoSave_4321.tmp.
        _autoSaveFilePath = cdz::misc::GetDrillsDir(true) + wxString::Format("__autoSave_%ld.tmp", long(getpid()));
    }
    wxLogStatus("DrillFrame::OnInit autosave file %s", _autoSaveFilePath);
    _autoSaveTimer = std::make_unique<wxTimer>(this, cdz::kCmdAutoSaveTimer);
    // Counted from now, so the first autosave is tried a full interval after the start. The
    // timer's tick each second only compares the time.
    _lastAutoSaveTick = Clock::Get().Now();
    _autoSaveTimer->Start(1000, wxTIMER_CONTINUOUS);

    // With another instance running the question is skipped, since the common autosave file may
    // hold that instance's present work and not a lost session. Otherwise a file that is absent or
    // declined leads to the wizard.
    if (anotherInstance || !PromptOpenRecoveredFile()) {
        _startupWizardQueued = true;
        // Queued and not run here, so that the rest of the start is done before the wizard's modal
        // loop begins. The flag holds back the message about a new version until OnWizard clears
        // it.
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, cdz::kCmdWizard));
    } else if (_startupWizardQueued) {
        _startupWizardQueued = false;
        // No wizard follows a recovered file, so the flag is cleared here. The empty version
        // stores nothing: the call only shows a message that has already arrived.
        OfferWhatsNew(wxString(), wxString());
    }
    UpdateUndoButtons();
    UpdateToggleToolbar();
    SetToolMode(cdz::kToolModePerformers);
    if (_toggleToolbar != nullptr) {
        _toggleToolbar->SetSelectionMode(1150);
    }
    SetViewMode(cdz::kView2D, true);
    RefreshViews();
    Refresh(true);
    wxLogStatus("DrillFrame::OnInit: done");
}

void DrillFrame::ShowWhatsNew(const wxString& version, const wxString& notes) {
    wxString message = wxString::Format(_("You have just installed Cadenzia version %s"), version);
    if (!notes.empty()) {
        message += "\n\n" + _("What's new this version:") + "\n\n" + notes;
    }
    {
        // The toolkit's own message window, so that closing the frame can end it.
        wxGenericMessageDialog dialog(this, message, _("Cadenzia - Marching Band Drill Design"), wxOK | wxCENTRE);
        // Lets OnClose find the dialog and end its loop. It is cleared before the dialog goes out
        // of scope, so it never points to a dead one.
        _whatsNewPrompt = &dialog;
        cdz::RunDialog(dialog);
        _whatsNewPrompt = nullptr;
    }
    // Recorded only after the message has closed, so a run that ends before showing it tells the
    // version again at the next start.
    GlobalSettings::Instance()->SetLastInstalledVersion(version);
    GlobalSettings::Instance()->Save();
}

// Keeps a version message until nothing stands before it. A version that is not empty is stored;
// an empty one only asks whether a stored message can be shown now. If the answer arrives while
// the wizard is open, it is stored here, and OnWizard calls again with empty strings at its end,
// which brings the message up.
void DrillFrame::OfferWhatsNew(const wxString& version, const wxString& notes) {
    if (!version.empty()) {
        _whatsNewPending = true;
        _whatsNewVersion = version;
        _whatsNewNotes = notes;
    }
    if (!_whatsNewPending || _startupWizardQueued || _wizard != nullptr) {
        return;
    }
    // Shown from a new event and not from within the caller. The conditions are tested again
    // because a wizard may have opened or the frame closed in between. The pending flag is cleared
    // before the dialog opens, so two queued calls show the message once.
    CallAfter([this] {
        if (_whatsNewPending && _wizard == nullptr && !gDrillFrameShutDown && _whatsNewPrompt == nullptr) {
            _whatsNewPending = false;
            ShowWhatsNew(_whatsNewVersion, _whatsNewNotes);
        }
    });
}

void DrillFrame::OnWizard(wxCommandEvent&) {
    // A start-up command that arrives while the frame goes away opens nothing.
    if (gDrillFrameShutDown || IsBeingDeleted() || wxPendingDelete.Member(this)) {
        return;
    }
    if (_wizard != nullptr) {
        _wizard->Destroy();
        _wizard = nullptr;
    }
    auto* wizard = new Wizard(this, true);
    _wizard = wizard;
    wxWeakRef<Wizard> alive(wizard);
    if (wizard->GetSizer() != nullptr) {
        wizard->GetSizer()->Layout();
    }
    wizard->RunWizard(wizard->GetFirstPage());
    // The frame's close may have ended the wizard and taken it with its children.
    if (alive) {
        alive->Destroy();
    }
    // Cleared only if it is still this wizard: the same command, run again during the modal loop,
    // may have put a newer one there.
    if (_wizard == wizard) {
        _wizard = nullptr;
    }
    _startupWizardQueued = false;
    OfferWhatsNew(wxString(), wxString());
}

// Closes in stages: the frame's own modal dialogs end first, then the editor and the user are
// asked about unsaved work, then the singletons are taken down, and last the proper end is
// recorded. Up to the question about saving, the close can be refused with the drill still whole.
// After that it runs to the end, so a new step that can fail or ask belongs before that point.
void DrillFrame::OnClose(wxCloseEvent& event) {
    // A close event that comes after a finished shutdown would meet deleted singletons.
    if (gDrillFrameShutDown) {
        return;
    }
    // A modal dialog of the frame's ends first and lets its loop return; the close comes again after.
    const auto own = prv_OwnDialogs();
    // Read before the dialogs are told to end, since afterwards they may no longer count as modal.
    const bool modalOpen =
        std::any_of(own.begin(), own.end(), [](wxDialog* dialog) { return dialog != nullptr && dialog->IsModal(); });
    CloseWizard();
    for (wxDialog* prompt : {_logPrompt, _whatsNewPrompt}) {
        if (prompt != nullptr && prompt->IsModal()) {
            prompt->EndModal(wxID_CANCEL);
        }
    }
    // EndModal only tells a dialog's loop to stop; the code that opened the dialog is still
    // waiting further down the stack and uses the frame and the settings when it goes on. Refusing
    // now and closing again from a new event lets that code finish first. A close that cannot be
    // refused goes straight on.
    if (modalOpen && event.CanVeto()) {
        event.Veto();
        CallAfter([this] { Close(); });
        return;
    }
    if (_tools != nullptr) {
        _tools->SetToolMode(cdz::kToolModePerformers);
    }
    SetViewMode(cdz::kView2D, true);

    bool toolClosed = true;
    if (_tools != nullptr) {
        // Unattended, an editor's question about its own unsaved work is answered as by
        // a user who is not there (the base service asks nobody).
        std::unique_ptr<PromptService> asking;
        if (_closingUnattended) {
            asking = PromptService::Swap(std::make_unique<PromptService>());
        }
        toolClosed = _tools->SetTool(0);
        if (_closingUnattended) {
            PromptService::Swap(std::move(asking));
        }
    }
    // An editor that refuses to close stops the whole close, but only where the event allows it
    // and somebody is there to answer the editor's question.
    if (!toolClosed && event.CanVeto() && !_closingUnattended) {
        event.Veto();
        return;
    }
    // A cancelled or failed save keeps the drill, and with it the autosave file.
    if (!_closingUnattended && !PromptSaveChanges() && event.CanVeto()) {
        event.Veto();
        return;
    }

    if (_performers != nullptr) {
        _performers->ClearSelection();
    }
    if (_sets != nullptr && _sets->GetNumberOfSets() > 0) {
        _sets->DeselectAllFormsExcept("");
    }
    // The question has been answered, so what is left unsaved is given up. The mark is set and the
    // timer stopped before the autosave file is removed, so that no later tick writes it again.
    UndoSingleton::Instance()->SetSaved(true);
    if (_autoSaveTimer != nullptr) {
        _autoSaveTimer->Stop();
    }
    // _keepAutoSave is set by CloseForSessionEnd when the file holds unsaved work; the file then
    // stays for the next start to offer.
    if (!_keepAutoSave && !_autoSaveFilePath.empty() && wxFileExists(_autoSaveFilePath)) {
        wxRemoveFile(_autoSaveFilePath);
    }
    // The tools close while the docking manager still holds their panes.
    ToolSingleton::DeleteInstance();
    _tools = nullptr;
    _auiManager.UnInit();
    _auiReleased = true;

    DrillMediaCtrl::DeleteInstance();
    UndoSingleton::DeleteInstance();
    // The drill the last open replaced, while its body instances' models still exist.
    _retiredDrill.reset();
    // Emptied here for the same reason, while the models still exist. The list objects themselves
    // are deleted further down, after the renderer.
    if (_performers != nullptr) {
        _performers->Clear();
    }
    if (_sets != nullptr) {
        _sets->Clear();
    }
    FlagSingleton::DeleteInstance();
    DrumSetSingleton::DeleteInstance();
    // The renderer's GL names belong to the canvas's context.
    if (_panelMain != nullptr && _panelMain->GetGLWindow() != nullptr) {
        _panelMain->GetGLWindow()->SetCurrentContext();
    }
    Gui::DeleteInstance();
    PerformerListSingleton::DestroyInstance();
    _performers = nullptr;
    DrillSetListSingleton::DeleteInstance();
    _sets = nullptr;
    // The panes are destroyed now and not with the frame. Their pointers are cleared right after,
    // because the destructor and the methods that may still be called test them for null.
    DestroyChildren();
    _panelMain = nullptr;
    _panelTimeline = nullptr;
    _mainToolbar = nullptr;
    _toggleToolbar = nullptr;
    _infoPanel = nullptr;
    ModifierKeySettings::DeleteInstance();
    _modifierKeys = nullptr;
    InterfaceBitmaps::DeleteInstance();

    // Recorded last: a crash anywhere in the shutdown above leaves the stored flag at false, and
    // the next start sees a session that was not closed properly.
    GlobalSettings* settings = GlobalSettings::Instance();
    settings->GetAdministrationSettings()->SetClosedProperly(true);
    settings->Save();
    GlobalSettings::DeleteInstance();
    wxLogStatus("Shutdown completed successfully");
    // Passes the event on to the toolkit's own close handler, which destroys the frame.
    event.Skip();
    gDrillFrameShutDown = true;
}

DrillFrame* GetDrillFrame() { return gDrillFrame; }

MainView* DrillFrame::GetMainView() { return _panelMain; }

void DrillFrame::ShowViewModeOnToggleToolbar(int mode) {
    if (_toggleToolbar != nullptr) {
        _toggleToolbar->SetViewMode(mode);
    }
}

void DrillFrame::SyncToggleToolbar() {
    if (_toggleToolbar != nullptr) {
        _toggleToolbar->SyncToggles();
    }
}

// Posts the request instead of carrying it out, so a tool may ask for its own replacement: the
// switch comes after the tool's code has returned. The event queue takes ownership of the event.
void DrillFrame::QueueToolRequest(int id) {
    auto* event = new wxCommandEvent(EVT_SET_TOOL_REQUEST, id);
    GetEventHandler()->QueueEvent(event);
}

void DrillFrame::RemoveDrillPageSelectionGroup() {
    if (_panelMain != nullptr && _panelMain->GetDrillPanel() != nullptr) {
        _panelMain->GetDrillPanel()->RemoveSelectionGroup();
    }
}

wxString DrillFrame::GetProgramVersion() const {
    const Cadenzia* app = GetCadenziaApp();
    return app != nullptr ? app->GetVersionString() : wxString();
}

// The first argument as the program was started with it, so it can be a bare name or a relative
// path. Empty when there is no application object or no argument.
wxString DrillFrame::GetProgramPath() const {
    const Cadenzia* app = GetCadenziaApp();
    return app != nullptr && app->argc > 0 ? wxString(app->argv[0]) : wxString();
}

bool DrillFrame::IsFeatureEnabled(const wxString& key) const {
    const Cadenzia* app = GetCadenziaApp();
    return app != nullptr && app->IsFeatureEnabled(key);
}

// ---- Drill files ----

namespace {

// The path with the extension appended unless it already ends in exactly that one.
void RecordRecentDrill(const wxString& path) {
    GlobalSettings* settings = GlobalSettings::Instance();
    settings->GetAdministrationSettings()->SetLastOpenedDrill(path);
    settings->Save();
}

}  // namespace

void DrillFrame::OnOpen(wxCommandEvent&) {
    if (!PromptSaveChanges()) {
        return;
    }
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose a file to open"), cdz::misc::GetDrillsDir(false), wxEmptyString,
        _("Drill Files (*.drl;*.Cadenzia)|*.drl;*.Cadenzia|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!path.empty()) {
        wxBusyCursor busy;
        // Repaints what the file dialog covered before the read keeps the event loop busy.
        Refresh();
        Update();
        // Only the extension picks the reader, compared in lower case, so OPENER.DRL is read as a
        // drill. A .Cdz file gets a message of its own, since it describes a show and is not
        // opened directly.
        const wxString extension = wxFileName(path).GetExt().Lower();
        // An editor that keeps its unsaved work open (Cancel) keeps the drill as well.
        const bool replaces = extension == "drl" || extension == "cadenzia";
        if (replaces && _tools != nullptr && !_tools->SetTool(0)) {
            // Nothing is opened.
        } else if (extension == "drl") {
            Load(path, false);
        } else if (extension == "cadenzia") {
            ImportProduction(path, true);
        } else if (extension == "cdz") {
            PromptOver(this)->ShowMessage(
                _("You cannot open a .Cdz file directly.  Please open a .drl file or a .Cadenzia file."), _("Message"),
                wxOK | wxCENTRE);
        } else {
            PromptOver(this)->ShowMessage(_("That file type cannot be opened."), _("Message"), wxOK | wxCENTRE);
        }
    }
    RefreshViews();
}

void DrillFrame::OnRecentFile(wxCommandEvent& event) {
    if (!PromptSaveChanges()) {
        return;
    }
    if (_tools != nullptr && !_tools->SetTool(0)) {
        return;
    }
    wxBusyCursor busy;
    Refresh();
    Update();
    // The menu ids of the recent drills are consecutive: the third entry, kCmdRecentFirst + 2,
    // gives index 2.
    const int index = event.GetId() - cdz::kCmdRecentFirst;
    Load(GlobalSettings::Instance()->GetAdministrationSettings()->GetRecentDrill(index), false);
    RefreshViews();
}

void DrillFrame::OnSave(wxCommandEvent& event) {
    const ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment);
    // A drill without a file of its own (new, imported, recovered) is saved where the user says.
    if (_hasFileName && segment != nullptr && !segment->GetFilename().empty()) {
        Save(segment->GetFullPath());
    } else {
        OnSaveAs(event);
    }
}

std::pair<wxString, wxString> DrillFrame::prv_ProposedPlace(const wxString& extension) const {
    // A drill with a file is offered under that file's name, in the folder it was saved in; one
    // without a file under its title (as its printed pages), in the drills folder.
    const ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment);
    wxString folder = cdz::misc::GetDrillsDir(false);
    wxString name = cdz::print::DrillOutputName(segment != nullptr ? segment->GetTitle() : wxString());
    if (_hasFileName && segment != nullptr && !segment->GetFilename().empty()) {
        // A drill saved as Opener.drl is offered as Opener.json for a JSON export. If its folder
        // has gone since, the name stays but the drills folder is offered.
        name = wxFileName(segment->GetFilename()).GetName();
        if (wxDirExists(segment->GetDirectory())) {
            folder = segment->GetDirectory();
        }
    }
    return {folder, name + extension};
}

void DrillFrame::OnSaveAs(wxCommandEvent&) {
    const auto [folder, name] = prv_ProposedPlace(".drl");
    const wxString path =
        PromptOver(this)->ChooseFile(_("Save Drill As"), folder, name, _("Drill Files (*.drl)|*.drl|All Files (*.*)|*.*"),
                                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    Refresh();
    Update();
    if (!path.empty()) {
        SetTitle("Cadenzia ~ " + wxFileName(path).GetFullName());
        Save(path);
    }
}

// Replaces the open drill with the one in the file, or leaves the open one as it was and returns
// false. The order matters: note the selection and position, leave the tools, move the drill
// aside, read, and then restore or retire the old one. quiet only leaves out the dialog for
// locating a missing show file; a drill that cannot be read is reported in either case.
bool DrillFrame::Load(const wxString& path, bool quiet) {
    wxBusyCursor busy;
    // Tells the autosave timer to leave the document alone while it is half read. The messages
    // shown during a load let timer events through, so a tick can come in the middle.
    DocumentBusy guard(_documentBusy);
    wxFileName file(path);
    const wxString folder = file.GetPath(wxPATH_GET_VOLUME);
    const wxString name = file.GetFullName();
    // The show manager switching productions keeps itself open and the show as it is.
    ToolSingleton* tools = ToolSingleton::Instance();
    const auto* manager = tools->GetCurrentToolId() == cdz::kToolShowManager
                              ? dynamic_cast<const ToolShowManager*>(tools->GetActiveTool())
                              : nullptr;
    const bool keep = manager != nullptr && manager->IsLoading();
    // The open drill goes only once the new one has been read: until then it is
    // kept whole, to be put back if the file cannot be read.
    DocumentBackup backup(*this);
    // The backup has noted the selection, which this call clears. The drill is moved aside only
    // afterwards, when tools and playback have let go of it.
    prv_LeaveDocument(!keep);
    backup.MoveAside();
    if (!keep) {
        _productionInfo.Clear();
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    wxLogStatus("Load file Name: %s", path);

    wxString message;
    if (!prv_ReadDrill(path, message)) {
        wxLogError("DrillFrame::Load .drl didn't load properly");
        backup.Restore();
        ShowLoadError(message);
        return false;
    }
    // The version is known only once the file has been read. prv_ReadDrill leaves the timeline
    // panel alone for such a file, so putting the old drill back is enough here too.
    if (_document.GetLoadedFileVersion() > DrillDocument::kFileVersion) {
        backup.Restore();
        ShowLoadError(wxString(_("The file you are trying to open is from a newer version of Cadenzia.")) + "\n" +
                      _("To open this file you must update to a newer version.") + "\n\n" + path);
        return false;
    }
    // Cleared only now that the new drill is accepted: until then the steps may still be needed
    // for the drill that comes back.
    UndoSingleton::Instance()->Clear();
    sets->SetCurrentSetAndCount(1, 0);
    wxLogStatus("DrillFrame::load productionInfo");
    if (!keep) {
        // The drill names its show file, and the show is read from there. The segment that came
        // with the drill is copied first, because reading the show replaces the production that
        // holds it; afterwards the copy is added to the show or selected in it.
        const ProductionSegment* read = _productionInfo.GetSegment(cdz::kCurrentSegment);
        const ProductionSegment copy = read != nullptr ? *read : ProductionSegment();
        LoadProductionInfo(copy.GetProductionPath(), folder, quiet);
        _productionInfo.AddOrSelectSegment(copy);
    }
    // Folder and name come from the path just opened and not from what the file says, so a drill
    // that was moved or renamed is saved back to where it lies now.
    if (ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment)) {
        segment->SetDirectory(folder);
        segment->SetFilename(name);
        segment->SetStartingSet(sets->GetStartingSet());
    }
    SetTitle("Cadenzia ~ " + name);
    _hasFileName = true;
    prv_ShowNewDocument();
    backup.Retire();
    wxLogStatus("DrillFrame::Load loading completed successfully");
    return true;
}

// Reads the file straight into the document. Unlike Load it keeps no backup, reads no show file
// and does not refuse a newer version, so those matters are up to the caller.
bool DrillFrame::LoadDrl(const wxString& path) {
    wxString message;
    if (prv_ReadDrill(path, message)) {
        return true;
    }
    ShowLoadError(message);
    return false;
}

// Reads the file into the document and the timeline panel. It shows nothing itself: the text for
// the user goes into message, so that Load can put the old drill back before the dialog appears.
bool DrillFrame::prv_ReadDrill(const wxString& path, wxString& message) {
    wxString error;
    // Stays at -1 when the reader fails without a code of its own. The wording of the message and
    // the log line below depend on that.
    long code = -1;
    if (_document.ReadFile(path, error, code)) {
        // A file of a newer version still counts as read here, but its timeline is not shown; Load
        // refuses it afterwards.
        if (_document.GetLoadedFileVersion() <= DrillDocument::kFileVersion && _panelTimeline != nullptr) {
            _panelTimeline->Reset();
            _panelTimeline->LoadRecord(_timelineRecord);
        }
        RecordRecentDrill(path);
        return true;
    }
    message = wxString(code >= 0 ? _("An Error occurred while trying to load this file")
                                 : _("An unknown Error occurred while trying to load this file")) +
              "\n" + path + "\n\n" + DrillDocument::DescribeUnreadable(path, code) + "\n";
    if (code >= 0) {
        message += wxString::Format("Error code %li: %s", code, error);
        wxLogError("DrillFrame::LoadDrl EXCEPTION CAUGHT WHILE LOADING, errorcode=%li, errorDesc=%s", code, error);
    } else {
        message += error;
        wxLogError("DrillFrame::LoadDrl could not load '%s': %s", path, error);
    }
    return false;
}

// Notes the state around the drill that Restore has to set again: the current set and count, the
// saved mark and the selected performers. The selection is kept by name and made anew from the
// performers that come back.
DrillFrame::DocumentBackup::DocumentBackup(DrillFrame& frame) : _frame(frame) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    _set = sets->GetCurrentSet();
    _count = sets->GetCurrentCount();
    _saved = UndoSingleton::Instance()->IsSaved();
    for (const GroupItem& item : *PerformerListSingleton::GetInstance()->GetSelection(true)) {
        _selected.push_back(item.name);
    }
}

// Retires whatever is still held. After Restore nothing is, so a failed load does not queue
// anything; leaving the scope without a Restore gives the old drill up.
DrillFrame::DocumentBackup::~DocumentBackup() { Retire(); }

void DrillFrame::DocumentBackup::MoveAside() {
    // A drill replaced before goes now, before this one is moved aside.
    _frame._retiredDrill.reset();
    // The panel's present values go into the record before the drill is moved, as they do before a
    // save.
    if (_frame._panelTimeline != nullptr) {
        _frame._panelTimeline->SaveRecord(_frame._timelineRecord);
    }
    _held = _frame._document.MoveDrillAside();
}

// Puts the drill back first and then the position and the selection, which need its sets and
// performers to be there. A second call does nothing.
void DrillFrame::DocumentBackup::Restore() {
    if (!_held) {
        return;
    }
    _held->PutBack();
    _held.reset();
    // The undo steps name the objects that came back: they stay, and so does the
    // unsaved mark.
    UndoSingleton::Instance()->SetSaved(_saved);
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(_set, _count);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    for (const std::string& name : _selected) {
        performers->SelectPerformer(name, false);
    }
    _frame.RefreshViews();
}

void DrillFrame::DocumentBackup::Retire() {
    if (!_held) {
        return;
    }
    // Letting go of a whole drill takes a while: the new one is drawn first.
    _frame._retiredDrill = std::move(_held);
    // Captures the frame and not the backup, which is gone by the time this runs. If the next load
    // or the close has let go of the drill before, the reset finds nothing to do.
    _frame.CallAfter([frame = &_frame] { frame->_retiredDrill.reset(); });
}

// Writes the show file and the drill. The place and the date are put into the production before
// anything is written, so that both files carry them. The file name, the recent drill and the
// saved mark change only after the drill has been written, so a failed save leaves it unsaved.
bool DrillFrame::Save(const wxString& chosen) {
    wxLogStatus("DrillFrame::Save");
    wxBusyCursor busy;
    DocumentBusy guard(_documentBusy);
    wxString path = chosen;
    cdz::misc::FixPathSeparators(path);
    _productionInfo.SetSaveDate(wxDateTime::Now());
    path = cdz::misc::WithExtension(path, "drl");
    wxFileName file(path);
    // A production without a current segment gets one here, so that there is a segment to hold the
    // folder and name set below.
    if (_productionInfo.GetSegment(cdz::kCurrentSegment) == nullptr) {
        _productionInfo.SetNumberOfSegments(1);
        _productionInfo.SetCurrentSegment(0);
    }
    ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment);
    segment->SetDirectory(file.GetPath(wxPATH_GET_VOLUME));
    segment->SetFilename(file.GetFullName());
    // The show file comes first, because saving it records its path, and the drill written after
    // it can then name it. If the user cancels the show's dialog, the drill is written all the
    // same.
    const wxString production = _productionInfo.GetProductionPath();
    if (production.empty() || !wxFileExists(production)) {
        SaveProductionInfoAs();
    } else {
        SaveProductionInfo(production);
    }
    // A drill that was not written stays unsaved: the caller must not drop it.
    if (!SaveDrl(path)) {
        PromptOver(this)->ShowMessage(wxString(_("The drill could not be saved to the file ")) + path + "\n" +
                                          _("The file on disk is unchanged."),
                                      _("Cadenzia Error"), wxOK | wxICON_ERROR | wxCENTRE);
        return false;
    }
    RecordRecentDrill(path);
    _hasFileName = true;
    UndoSingleton::Instance()->SetSaved(true);
    UpdateTitle();
    Refresh();
    Update();
    return true;
}

// The bare write that Save, the autosave and the session end share. It does not touch the file
// name, the recent drill or the saved mark, so an autosaved drill still counts as unsaved. The
// timeline panel is copied into the record first, or the file would get the values of an earlier
// save.
bool DrillFrame::SaveDrl(const wxString& path) {
    wxLogStatus("DrillFrame::SaveDrl(%s)", path);
    wxString error;
    if (_panelTimeline != nullptr) {
        _panelTimeline->SaveRecord(_timelineRecord);
    }
    if (_document.WriteFile(path, error)) {
        return true;
    }
    GetDebugTextStream() << "Saving Drl didn't work! in SaveDrl\n";
    wxLogError("DrillFrame::SaveDrl caught exception! %s", error);
    return false;
}

// Finds and reads the show file that a drill names. It tries the path as given, then the same file
// name in the drills folder and in otherFolder, and at last, unless quiet, lets the user locate
// it. When none is found it returns without reading, and the drill stays open without its show.
void DrillFrame::LoadProductionInfo(wxString path, wxString otherFolder, bool quiet) {
    // An exchange archive writes the path as, say, Drills/Fall.Cdz, which is meant from the
    // documents folder on.
    if (path.StartsWith("Drills")) {
        path = cdz::misc::GetCdzDocumentsDir(true) + path;
    }
    wxLogStatus("DrillFrame::LoadProductionInfo(%s)", path);
    cdz::misc::FixPathSeparators(path);
    wxLogStatus("DrillFrame::LoadProductionInfo(%s) path Separator fixed.", path);
    wxFileName normalised(path);
    normalised.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                         wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
    // The replacement name is only what the dialog for locating the file starts from. The search
    // below goes by normalised, which was built from the original path; with an empty path it has
    // no file name and the folders are not searched.
    if (path.empty() || wxDirExists(path)) {
        wxLogError("DrillFrame::LoadProductionInfo(path=%s) path is not a valid show file", path);
        path = "DoesNotExist.Cdz";
    }
    if (!normalised.FileExists()) {
        wxLogError("DrillFrame::LoadProductionInfo file '%s' doesn't exist; Looking in other directories.",
                   normalised.GetFullPath());
        wxString found;
        if (!normalised.GetFullName().empty()) {
            cdz::misc::FixPathSeparators(otherFolder);
            std::vector<wxString> folders{cdz::misc::GetDrillsDir(false)};
            // otherFolder is left out when it is written just like the drills folder, so that no
            // folder is searched twice.
            if (otherFolder != folders.front()) {
                folders.push_back(otherFolder);
            }
            for (const wxString& folder : folders) {
                const wxString candidate = folder + wxFileName::GetPathSeparator() + normalised.GetFullName();
                if (wxFileExists(candidate)) {
                    found = candidate;
                    break;
                }
            }
        }
        if (!found.empty()) {
            const wxString message = wxString(_("Cadenzia has found a .Cdz production file ")) +
                                     _("that was not in the location specified:") + "\n\n" + found + "\n\n" +
                                     _("Would you like to load this show file?");
            // This question is asked even when quiet. A No clears the find, and the method goes on
            // as if no file had been found.
            if (PromptOver(this)->ShowMessage(message, "Cadenzia",
                                              wxYES_NO | wxICON_QUESTION | wxCENTRE | wxSTAY_ON_TOP) != wxYES) {
                wxLogStatus("DrillFrame::LoadProductionInfo user did not load the .Cdz file.");
                found.clear();
            }
        }
        if (found.empty()) {
            wxLogError("DrillFrame::LoadProductionInfo file could not be found, even in expanded directory search");
            if (quiet) {
                return;
            }
            found = path;
            if (!cdz::misc::LocateMissingFile(found)) {
                wxLogError("DrillFrame::LoadProductionInfo user did not locate another .Cdz file.");
                return;
            }
        }
        wxLogStatus("DrillFrame::LoadProductionInfo user loaded the .Cdz file that was found.");
        path = found;
    }
    wxString error;
    if (!ProductionFile::Read(_productionInfo, path, error)) {
        wxLogError("DrillFrame::LoadProductionInfo could not read '%s': %s", path, error);
        return;
    }
    // An exchange archive names its drills' folder relative to the documents folder
    // ("Drills"); a relative folder that would lead out of it is left unresolved.
    const wxString documents = cdz::misc::GetCdzDocumentsDir(true);
    for (int i = 0; i < _productionInfo.GetSegmentCount(); ++i) {
        ProductionSegment* segment = _productionInfo.GetSegment(i);
        if (segment == nullptr || segment->GetDirectory().empty() ||
            !wxFileName::DirName(segment->GetDirectory()).IsRelative()) {
            continue;
        }
        // With the documents in /docs/, the folder Drills becomes /docs/Drills and is stored in
        // full. The folder ../other becomes /other/, which does not begin with /docs/, and is left
        // as it was.
        wxFileName folder = wxFileName::DirName(documents + segment->GetDirectory());
        // The dots have to be resolved before the comparison: /docs/../other/ would still begin
        // with /docs/.
        folder.Normalize(wxPATH_NORM_DOTS);
        const wxString resolved = folder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
        if (resolved.StartsWith(documents)) {
            segment->SetDirectory(folder.GetPath(wxPATH_GET_VOLUME));
        }
    }
}

bool DrillFrame::SaveProductionInfo(wxString path) {
    wxLogStatus("DrillFrame::SaveProductionInfo");
    path = cdz::misc::WithExtension(path, "Cdz");
    // Recorded before writing, so that the file holds its own path.
    _productionInfo.SetProductionPath(path);
    wxString error;
    if (!ProductionFile::Write(_productionInfo, path, error)) {
        wxLogError("DrillFrame::SaveProductionInfo caught exception! %s", error);
        return false;
    }
    return true;
}

namespace {

// The name files made from the whole show are offered under: the show's title, or the drill's
// file name or title when the show has none.
wxString ShowName(const ProductionInfo& production) {
    const ProductionSegment* segment = production.GetSegment(cdz::kCurrentSegment);
    wxString title = production.GetName();
    // A title made of blanks alone counts as none. Without a title, a drill file Opener.drl gives
    // the name Opener, and a drill without a file gives its own title.
    if (title.Strip(wxString::both).empty() && segment != nullptr) {
        title = segment->GetFilename().empty() ? segment->GetTitle() : wxFileName(segment->GetFilename()).GetName();
    }
    return cdz::print::DrillOutputName(title);
}

}  // namespace

// Explains the second file dialog, asks for the place and writes the show file there. A cancelled
// dialog writes nothing and leaves the production path as it was.
void DrillFrame::SaveProductionInfoAs() {
    PromptService::Get().ShowMessage(wxString(_("Please also choose a filename for the Show file")) + "\n" +
                                         _("(It keeps multiple productions organized)"),
                                     _("Save the Show file"), wxOK);
    // Offered under the show's title (or the drill's name) beside the drill, or where a show
    // file that has gone missing was.
    const ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment);
    wxString folder = cdz::misc::GetDrillsDir(false);
    if (segment != nullptr && !segment->GetDirectory().empty() && wxDirExists(segment->GetDirectory())) {
        folder = segment->GetDirectory();
    }
    wxString name = ShowName(_productionInfo) + ".Cdz";
    // A show file recorded earlier goes before the title: if /shows/Fall.Cdz has gone, Fall.Cdz is
    // offered, and in /shows if that folder still exists. This name brings its own extension, so
    // none is added.
    if (const wxFileName previous(_productionInfo.GetProductionPath()); previous.HasName()) {
        name = previous.GetFullName();
        if (previous.DirExists()) {
            folder = previous.GetPath();
        }
    }
    const wxString path = PromptOver(this)->ChooseFile(_("Save Production As"), folder, name,
                                                       _("Cadenzia Production (*.Cdz)|*.Cdz|All Files (*.*)|*.*"),
                                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    Refresh(false);
    Update();
    if (!path.empty()) {
        SaveProductionInfo(path);
    }
}

// Fills the given segment from a drill file through a static reader, so the frame's own document
// takes no part. A null segment gives false.
bool DrillFrame::LoadProduction(const wxString& drillPath, ProductionSegment* segment) {
    return segment != nullptr && DrillDocument::ReadSegment(drillPath, *segment);
}

// Unpacks an exchange archive into the documents folder and opens the drill it brings. The result
// tells about the unpacking alone: a drill that cannot be loaded afterwards is reported by Load
// and does not change it.
bool DrillFrame::ImportProduction(const wxString& archive, bool askBeforeOverwriting) {
    auto question = [this](const wxString& path) {
        const wxString message =
            wxString(_("The file '")) + path + _("' Already Exists!") + "\n" + _("Do you want to overwrite it?");
        DialogOverwrite dialog(this, message, wxID_ANY, _("Overwrite?"),
                               wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP | wxCENTRE, wxDefaultPosition, wxSize(423, 146));
        switch (cdz::RunDialog(dialog)) {
            case wxID_YES:
                return ExchangeArchive::Overwrite::Yes;
            case wxID_YESTOALL:
                return ExchangeArchive::Overwrite::YesToAll;
            // Closing the dialog in another way counts as No, so the answer is to keep the
            // existing file.
            default:
                return ExchangeArchive::Overwrite::No;
        }
    };
    DocumentBusy guard(_documentBusy);
    wxString drill;
    wxString error;
    const bool result = ExchangeArchive::Import(archive, cdz::misc::GetCdzDocumentsDir(true), askBeforeOverwriting,
                                                question, drill, &error);
    if (!result) {
        PromptOver(this)->ShowMessage(
            wxString(_("The archive could not be imported:")) + "\n" + archive + "\n\n" + error, _("Cadenzia Error"),
            wxOK | wxICON_ERROR | wxCENTRE);
    }
    if (!drill.empty() && wxFileExists(drill) && Load(drill, false)) {
        PromptOver(this)->ShowMessage(wxString(_("Congratulations! You have just imported a production!")) + "\n" +
                                          _("The drill file is saved at:") + "\n\n" + drill,
                                      _("Import Complete"), wxOK | wxICON_INFORMATION);
    }
    return result;
}

void DrillFrame::OnTimerAutoSave(wxTimerEvent&) {
    const long long now = Clock::Get().Now();
    if (now - _lastAutoSaveTick < kAutoSaveIntervalMs) {
        return;
    }
    // Taken before the checks below, so an autosave that is not possible now is tried again after
    // a whole interval and not at the next tick.
    _lastAutoSaveTick = now;
    wxLogStatus(_("Auto Saving..."));
    // Whether or not the window is active: a change made before switching to
    // another program must survive a crash there. A document being read or
    // written is left alone; the write itself shows nothing and takes no focus.
    const bool playing = _performers != nullptr && _performers->IsPlaying();
    if (playing || UndoSingleton::Instance()->IsSaved() || _documentBusy) {
        wxLogStatus(_("Auto Save Revoked"));
        return;
    }
    wxLogStatus(prv_WriteAutoSave() ? _("Saved.") : _("Auto Save Failed!"));
}

// KeepUnsavedWork comes here without the timer's checks, so the busy state is tested again: a
// document that is half read or being written must not become the recovery file. An exception
// counts as a failed save and goes no further.
bool DrillFrame::prv_WriteAutoSave() {
    if (_documentBusy || _autoSaveFilePath.empty()) {
        return false;
    }
    try {
        return SaveDrl(_autoSaveFilePath);
    } catch (const std::exception&) {
        return false;
    }
}

// True when nothing needs keeping or when the autosave file now holds it. False tells the caller
// that the work exists in memory only.
bool DrillFrame::KeepUnsavedWork() {
    if (!HasUnsavedChanges()) {
        return true;
    }
    // The timer does not save during playback and tries again later. Here there may be no later,
    // so playback is stopped first, by the same command the user has.
    if (_performers != nullptr && _performers->IsPlaying()) {
        wxCommandEvent stop(wxEVT_MENU, cdz::kCmdStopPlayback);
        OnStopPlayback(stop);
    }
    const bool kept = prv_WriteAutoSave();
    wxLogStatus(kept ? _("The unsaved work is kept in the autosave file.") : _("The unsaved work could not be kept."));
    return kept;
}

// Closes when nobody may be there to answer. With the work in the autosave file the close asks
// nothing and leaves the file for the next start. If the work could not be kept, an ordinary close
// follows with its questions, since saving by hand is then the only way left.
void DrillFrame::CloseForSessionEnd() {
    if (gDrillFrameShutDown) {
        return;
    }
    // Read now, because the close marks the drill as saved. Without unsaved work the autosave file
    // is removed, as in an ordinary close.
    const bool unsaved = HasUnsavedChanges();
    if (!KeepUnsavedWork()) {
        Close();
        return;
    }
    _closingUnattended = true;
    _keepAutoSave = unsaved;
    Close();
}

bool DrillFrame::IsEndedByClose(const wxDialog* dialog) const {
    const auto own = prv_OwnDialogs();
    // The list holds null for a dialog that is not open, so a null argument has to be ruled out or
    // it would be found there.
    return dialog != nullptr && std::find(own.begin(), own.end(), dialog) != own.end();
}

std::array<wxDialog*, 3> DrillFrame::prv_OwnDialogs() const {
    return {dynamic_cast<wxDialog*>(_wizard), _logPrompt, _whatsNewPrompt};
}

// Offers the autosave file that an earlier session left behind. False, for no file or a No, sends
// OnInit on to the wizard. A declined file is not deleted here: it stays until an autosave
// replaces it or the close removes it.
bool DrillFrame::PromptOpenRecoveredFile() {
    if (_autoSaveFilePath.empty() || !wxFileExists(_autoSaveFilePath)) {
        return false;
    }
    const wxString message = wxString(_("Cadenzia did not close properly and it has detected an automatically ")) +
                             _("saved file from the last time it was run. Do you want to open it now?");
    if (PromptOver(this)->ShowMessage(message, "Cadenzia", wxYES_NO | wxICON_EXCLAMATION | wxCENTRE | wxSTAY_ON_TOP) !=
        wxYES) {
        return false;
    }
    if (Load(_autoSaveFilePath, true)) {
        // The recovered work is in no drill file yet: closing asks to save it.
        UndoSingleton::Instance()->SetSaved(false);
    }
    // Load has taken the autosave file for the drill's own. Without this line Save would write to
    // that file without asking, and the close would then delete it.
    _hasFileName = false;
    SetTitle(wxString("Cadenzia ~ ") + _("Recovered File"));
    return true;
}

// An export and not a save: the drill keeps its file name and its unsaved mark.
void DrillFrame::OnExportJson(wxCommandEvent&) {
    const auto [folder, name] = prv_ProposedPlace(".json");
    wxString path = prv_ChooseJsonToSave(_("Save JSON As"), folder, name);
    if (path.empty()) {
        return;
    }
    wxString error;
    if (!DrillJson::WriteFile(path, DrillJson::Emit(_productionInfo), error)) {
        wxLogError("DrillFrame::OnExportJson could not write '%s': %s", path, error);
    }
}

void DrillFrame::OnImportJson(wxCommandEvent&) {
    // The import replaces the drill: its changes are offered for saving first, as Open does.
    if (!PromptSaveChanges()) {
        return;
    }
    const wxString path =
        PromptOver(this)->ChooseFile(_("Load JSON file"), cdz::misc::GetDrillsDir(false), wxEmptyString,
                                     _("Drill Files (*.json)|*.json|All Files (*.*)|*.*"), wxFD_OPEN);
    Refresh(false);
    Update();
    if (path.empty()) {
        return;
    }
    DocumentBusy guard(_documentBusy);
    JsonValue document;
    std::vector<wxString> errors;
    // Reading and checking both come before anything is taken away, so a refused file costs the
    // user nothing. A file that could not be read is not checked, and the reasons from either step
    // reach the user together, one to a line.
    if (!DrillJson::ReadFile(path, document, errors) || !DrillJson::Check(document, errors)) {
        wxString reasons;
        for (const wxString& line : errors) {
            wxLogError("DrillFrame::OnImportJson %s", line);
            reasons += line + "\n";
        }
        ShowLoadError(wxString(_("An Error occurred while trying to load this file")) + "\n" + path + "\n\n" +
                      reasons);
        return;
    }
    // An editor that keeps its unsaved work open (Cancel) keeps the drill as well.
    if (_tools != nullptr && !_tools->SetTool(0)) {
        return;
    }
    DocumentBackup backup(*this);
    // The same course as in Load: the backup has noted the selection, this clears it, and the
    // drill is moved aside before the production is emptied. An exception from Apply can then be
    // answered by putting all of it back.
    prv_LeaveDocument(true);
    backup.MoveAside();
    _productionInfo.Clear();
    try {
        DrillJson::Apply(document, _productionInfo);
    } catch (const std::exception& e) {
        // A document of the wrong shape that the check let through: nothing of it is kept.
        wxLogError("DrillFrame::OnImportJson %s", e.what());
        backup.Restore();
        ShowLoadError(wxString(_("An Error occurred while trying to load this file")) + "\n" + path + "\n\n" +
                      wxString::FromUTF8(e.what()));
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // A document without sets gets one, just as a new drill does, so that the view has a set 1 to
    // go to.
    if (sets->GetNumberOfSets() == 0) {
        sets->AddNewSet(8, -1, false, true);
    }
    UndoSingleton::Instance()->Clear();
    if (_panelTimeline != nullptr) {
        _panelTimeline->Reset();
    }
    // The imported drill has no drill file yet: Save asks where, as Save As does.
    _hasFileName = false;
    SetTitle(wxString("Cadenzia ~ ") + _("Imported Json"));
    prv_ShowNewDocument();
    backup.Retire();
    Update();
    Refresh(true);
    RefreshViews();
}

void DrillFrame::SaveEnsemble() {
    wxLogStatus("DrillFrame::SaveEnsemble");
    wxBusyCursor busy;
    wxString path = prv_ChooseJsonToSave(_("Save Ensemble As"), cdz::misc::GetDrillsDir(false), wxEmptyString);
    if (path.empty()) {
        return;
    }
    cdz::misc::FixPathSeparators(path);
    JsonValue document = JsonValue::object();
    // Marks the file as an ensemble, apart from the JSON of a whole drill.
    document["type"] = "CadenziaEnsemble";
    PerformerListSingleton::GetInstance()->EmitEnsembleJson(document);
    wxString error;
    if (!DrillJson::WriteFile(path, document, error)) {
        wxLogError("DrillFrame::SaveEnsemble could not write '%s': %s", path, error);
    }
}

// Reads an ensemble file into a list for the caller and leaves the performers of the open drill as
// they are. The pointer is empty when the user cancels or the file cannot be read; a file that is
// not well-formed is only logged.
std::shared_ptr<PerformerMetadataList> DrillFrame::LoadEnsemble() {
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose an ensemble file to open"), cdz::misc::GetDrillsDir(false), wxEmptyString,
        _("json Ensemble files (*.json)|*.json|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) {
        return {};
    }
    wxBusyCursor busy;
    Refresh(false);
    Update();
    if (!wxFileExists(path)) {
        PromptService::Get().ShowMessage(_("Cannot open file") + " " + path, _("Message"), wxOK | wxCENTRE);
        return {};
    }
    JsonValue document;
    std::vector<wxString> errors;
    if (!DrillJson::ReadFile(path, document, errors, DrillJson::Content::Ensemble)) {
        wxLogError("ERROR: the JSON document is not well-formed");
        for (const wxString& line : errors) wxLogError("%s", line);
        return {};
    }
    auto list = std::make_shared<PerformerMetadataList>();
    list->Parse(document);
    return list;
}

namespace {

// A file of the documents folder joins the archive under its place there.
void AddDocumentFile(ExchangeExport& archive, const wxString& path) {
    archive.AddCopy(path, cdz::misc::RemoveDocDir(path));
}

// The member's file name: the part after its folder ("Props/logo-2.png" -> "logo-2.png").
wxString MemberFileName(const wxString& member) { return member.AfterLast('/'); }

// A flag or drum set that the drill names goes in whole, or the export fails
// naming it: its file when the library lists one, else the name the drill uses.
template <class Item>
void AddUsedEquipment(ExchangeExport& archive, const Item* loaded, const Item* listed, const wxString& name,
                      const wxString& folder) {
    // Three cases: a loaded item goes in as its file; one that is listed but not loaded has a file
    // that could not be read; one that is neither has no file of that name. The last two fail the
    // export, each with its own reason.
    if (loaded != nullptr) {
        AddDocumentFile(archive, loaded->GetFileName().GetFullPath());
    } else if (listed != nullptr) {
        const wxString path = listed->GetFileName().GetFullPath();
        archive.Fail(cdz::misc::RemoveDocDir(path), wxString::Format(_("the file '%s' could not be read"), path));
    } else {
        archive.Fail(name, wxString::Format(_("no readable file of this name is in the folder '%s'"), folder));
    }
}

void AddUsedFlag(ExchangeExport& archive, const wxString& name) {
    FlagSingleton* flags = FlagSingleton::Instance();
    const Flag* loaded = flags->GetLoadedFlag(name);
    AddUsedEquipment(archive, loaded, flags->GetFlagByName(name), name, cdz::misc::GetFlagsDir(false));
}

void AddUsedDrumSet(ExchangeExport& archive, const wxString& name) {
    DrumSetSingleton* drums = DrumSetSingleton::Instance();
    const DrumSet* loaded = drums->GetLoadedDrumSet(name);
    AddUsedEquipment(archive, loaded, drums->GetDrumSetByName(name), name, cdz::misc::GetDrumsDir(false));
}

// A prop's face images join the archive under Props (each prop of a set of them).
void AddPropFiles(ExchangeExport& archive, PropBase& prop) {
    // Stands in for a check of the type: the casts hold only as long as IsMulti is true for
    // PropMulti objects and for no others.
    if (prop.IsMulti()) {
        ExchangeArchive::AddPropMultiFilesToZip(static_cast<PropMulti&>(prop), archive);
    } else {
        ExchangeArchive::AddPropFilesToZip(static_cast<Prop&>(prop), archive);
    }
}

// The timeline's music link stands in for the music control's file; music the
// drill names that cannot be found fails the export. Given a production, the drill
// and the production name the archive's copy from then on, a place in the scratch
// folder: its name is all the import uses.
void ExportMusic(ExchangeExport& archive, TimelineRecord& timeline, ProductionInfo* repointed) {
    if (!timeline.hasMusic || timeline.musicPath.empty()) {
        return;
    }
    // The file found can lie elsewhere than the link says. The copy is made from the place where
    // it was found, while a failure names the path that the drill holds.
    const wxString music = FindLinkedMusic(timeline);
    if (music.empty()) {
        archive.Fail("Music/" + wxFileName(timeline.musicPath).GetFullName(),
                     wxString::Format(_("the music file '%s' does not exist"), timeline.musicPath));
        return;
    }
    const wxString member = archive.AddCopy(music, "Music/" + wxFileName(music).GetFullName());
    // An empty member means that the music did not get in. Without a production to point at it,
    // the music goes in all the same, but the open drill keeps naming its own file.
    if (member.empty() || repointed == nullptr) {
        return;
    }
    const wxString copy = archive.ScratchFile(MemberFileName(member), member);
    if (!copy.empty()) {
        timeline.musicPath = copy;
        repointed->SetMusicPath(copy);
    }
}

// The name the production file goes in under, taken before any drill names it.
wxString ProductionMember(ExchangeExport& archive, const wxString& production) {
    return archive.NameFor(production, "Drills/" + wxFileName(production).GetFullName());
}

// The production file joins the archive as member.
void ExportProductionFile(ExchangeExport& archive, const ProductionInfo& production, const wxString& origin,
                          const wxString& member) {
    const wxString written = archive.ScratchFile(MemberFileName(member), member);
    wxString error;
    if (written.empty()) {
        return;
    }
    // Written to a scratch file and not over the user's show file, because this version names
    // places in the archive.
    if (!ProductionFile::Write(production, written, error)) {
        archive.Fail(member, error);
        return;
    }
    archive.AddFile(written, member, origin);
}

// The field's floor image and canvas file join the archive under Canvases, and the
// field names them there; a field without an existing canvas file stays inline.
void ExportFieldFiles(ExchangeExport& archive) {
    FieldSettings& field = FieldView::Get().GetFieldSettings();
    const wxString separator = wxFileName::GetPathSeparator();
    const wxString floor = field.GetFloorTextureName();
    if (!floor.empty() && wxFileExists(floor)) {
        const wxString member = archive.NameFor(floor, "Canvases/" + wxFileName(floor).GetFullName());
        archive.AddFile(floor, member);
        // This changes the field of the open document, not a copy of it, which is why
        // prv_WriteExchangeArchive loads the drill again afterwards.
        field.SetFloorTextureName("Canvases" + separator + MemberFileName(member));
    } else {
        // A floor image that is missing is dropped from the exported field and does not fail the
        // export, unlike missing music.
        field.SetFloorTextureName(wxEmptyString);
    }
    const wxString canvas = field.GetCanvasName();
    if (canvas != DrillDocument::kNoCanvas && wxFileExists(canvas)) {
        const wxString member = archive.NameFor(canvas, "Canvases/" + wxFileName(canvas).GetFullName());
        // Several drills of a show can use the same canvas. It is written once, and for the later
        // drills only the field's name for it is set.
        if (!archive.Contains(member)) {
            // The canvas is written anew from the field and not copied, so that it names the floor
            // image by the place set above. The floor therefore has to come first.
            const wxString written = archive.ScratchFile(MemberFileName(member), member);
            wxString error;
            if (!written.empty()) {
                if (Gui::Instance()->WriteField(written, error)) {
                    archive.AddFile(written, member, canvas);
                } else {
                    archive.Fail(member, error);
                }
            }
        }
        field.SetCanvasName("Canvases" + separator + MemberFileName(member));
    } else {
        field.SetCanvasName(DrillDocument::kNoCanvas);
    }
}

// The face images of every carried prop join the archive under Props, and the
// faces name them there.
void ExportPropFiles(ExchangeExport& archive) {
    const auto carriers = PerformerListSingleton::GetInstance()->CreatePropsGroup();
    for (int i = 0; i < carriers->GetCount(); ++i) {
        const std::shared_ptr<Performer> performer = carriers->GetPerformerAt(i);
        PropBase* prop = performer != nullptr ? performer->GetProp() : nullptr;
        if (prop != nullptr) {
            AddPropFiles(archive, *prop);
        }
    }
}

// Flags and drum sets: the ones the drill names go in (or fail the export), then
// every other one loaded goes into the archive under its place in the documents folder.
void ExportEquipment(ExchangeExport& archive) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    FlagSingleton* flags = FlagSingleton::Instance();
    for (const wxString& name : performers->GetUsedFlagNames()) AddUsedFlag(archive, name);
    for (int k = 0; k < flags->GetFlagCount(); ++k) {
        const Flag* flag = flags->GetFlagAt(k);
        if (flag == nullptr) {
            wxLogWarning("DrillFrame::OnExportShow: flagProfile(%i) doesn't exist", k);
        } else if (flag->IsLoaded()) {
            AddDocumentFile(archive, flag->GetFileName().GetFullPath());
        }
    }
    DrumSetSingleton* drums = DrumSetSingleton::Instance();
    // Looking up the used drum sets can add to the list, so it is counted before and the loop
    // below runs to the larger number: with 4 before and 6 after, it goes through 6.
    const int drumCount = drums->GetDrumSetCount();
    for (const wxString& name : performers->GetUsedDrumSetNames()) AddUsedDrumSet(archive, name);
    // As the flags: the names loaded now join those counted before.
    for (int k = 0; k < std::max(drumCount, drums->GetDrumSetCount()); ++k) {
        const DrumSet* drumSet = drums->GetDrumSetAt(k);
        if (drumSet == nullptr) {
            wxLogError("DrillFrame::OnExportShow: drumSetProfile(%i) doesn't exist", k);
        } else if (drumSet->IsLoaded()) {
            AddDocumentFile(archive, drumSet->GetFileName().GetFullPath());
        }
    }
}

// Every uniform in use goes in as its uniform archive under Uniforms/<model>/
// (the archive is made in the export's scratch folder).
void ExportUniformArchive(ExchangeExport& archive, const Uniform& uniform, const wxString& model) {
    // A uniform without a file has no name to go under. It is left out, and the export goes on.
    const wxString stem = wxFileName(uniform.GetFileNameText()).GetName();
    if (stem.empty()) {
        return;
    }
    wxFileName profile = uniform.GetFileName();
    // The profile's path can be relative to the documents folder. In full it gives the same origin
    // each time the uniform comes up, and so the same name in the archive.
    profile.MakeAbsolute(cdz::misc::GetCdzDocumentsDir(true));
    const wxString member = archive.NameFor(profile.GetFullPath(), "Uniforms/" + model + "/" + stem + ".uniform");
    // Several drills of a show can wear the same uniform; packing it once is enough.
    if (archive.Contains(member)) {
        return;
    }
    const wxString packed = archive.ScratchFile(MemberFileName(member), member);
    wxString error;
    if (packed.empty()) {
        return;
    }
    if (!uniform.ExportUniform(wxFileName(packed), model, error)) {
        archive.Fail(member, error);
        return;
    }
    archive.AddFile(packed, member, profile.GetFullPath());
}

void ExportUniforms(ExchangeExport& archive) {
    const auto used = PerformerListSingleton::GetInstance()->FindAllUsedUniforms();
    ModelControl* models = ModelControl::HasInstance() ? ModelControl::Instance() : nullptr;
    for (const auto& [fileText, modelText] : *used) {
        const wxString model = wxString::FromUTF8(modelText);
        ModelGroup* group = models != nullptr ? models->GetModelGroup(model) : nullptr;
        // A uniform whose model or profile is not found is passed over, whereas a flag or drum set
        // that is missing fails the export.
        const Uniform* uniform = group != nullptr ? group->GetUniformByDirectory(wxString::FromUTF8(fileText)) : nullptr;
        if (uniform != nullptr) {
            ExportUniformArchive(archive, *uniform, model);
        }
    }
}

}  // namespace

void DrillFrame::OnExportShow(wxCommandEvent&) {
    if (!prv_SavedForExport()) {
        return;
    }
    const wxString path = PromptOver(this)->ChooseFile(
        _("Save Archive As"), cdz::misc::GetDrillsDir(true), ShowName(_productionInfo) + ".Cadenzia",
        _("Cadenzia Files(*.Cadenzia)|*.Cadenzia|All Files (*.*)|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty()) {
        return;
    }
    const wxString archive = cdz::misc::WithExtension(path, "Cadenzia");
    wxString reason;
    if (!ExportShow(archive, reason)) {
        PromptOver(this)->ShowMessage(ExchangeExport::NotWrittenMessage(archive, reason), _("Cadenzia Error"),
                                      wxOK | wxICON_ERROR | wxCENTRE);
        return;
    }
    PromptOver(this)->ShowMessage(
        wxString(_("Exporting to file ")) + wxFileName(archive).GetFullName() + _(" has been completed successfully!"),
        _("Export Complete"), wxOK);
}

// True when the export may start. No and Cancel come to the same end here, the message that the
// export is called off, because an unsaved drill cannot be exported.
bool DrillFrame::prv_SavedForExport() {
    if (!HasUnsavedChanges()) {
        return true;
    }
    const wxString message = wxString(_("Warning: This Production must be saved before exporting,")) + "\n" +
                             _("would you like to save it now?");
    if (PromptOver(this)->ShowMessage(message, _("Save?"),
                                      wxYES_NO | wxCANCEL | wxICON_WARNING | wxCENTRE | wxSTAY_ON_TOP) == wxYES) {
        wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
        OnSave(save);
        // A save that did not happen (its dialog cancelled, the file unwritable) calls the
        // export off too: the export would read the drill back from its file.
        if (!HasUnsavedChanges()) {
            return true;
        }
    }
    PromptOver(this)->ShowMessage(_("Exporting has been cancelled"), _("Exporting"), wxOK);
    return false;
}

void DrillFrame::OnExportProduction(wxCommandEvent&) {
    if (!prv_SavedForExport()) {
        return;
    }
    DialogExport dialog(this, -1, wxEmptyString, wxDefaultPosition, wxSize(580, 338), 0);
    dialog.ProposeFileName(prv_ProposedPlace(".Cadenzia").second);
    cdz::RunDialog(dialog);
}

// The course both exports share. fill adds the files and, while doing so, renames things in the
// open document to their places in the archive, so the drill is loaded again afterwards whether or
// not the archive was written. With reloadMissingDrill the load is tried even if the file is gone,
// and the user then sees why it fails.
bool DrillFrame::prv_WriteExchangeArchive(const wxString& path, const char* who, bool reloadMissingDrill,
                                          const std::function<void(ExchangeExport&)>& fill, wxString& reason) {
    const ProductionSegment* current = _productionInfo.GetSegment(cdz::kCurrentSegment);
    // Kept as text before fill runs: fill changes the folder and name in the segment, and the path
    // would then lead into the archive.
    const wxString currentDrill = current != nullptr ? current->GetFullPath() : wxString();
    const bool written = ExchangeExport::Write(path, fill, reason);
    if (!written) {
        wxLogError("%s cannot write '%s': %s", who, path, reason);
    }
    // The export pointed the document at the archive's places: the drill comes back from its file.
    if (!currentDrill.empty() && (reloadMissingDrill || wxFileExists(currentDrill))) {
        Load(currentDrill, false);
    }
    return written;
}

// Exports the show by loading the drill of one segment after another, pointing it at the archive
// and writing it there. The production goes in last, when the archive names of the segments are
// known. The first failure ends the walk, and the archive is then given up as a whole.
bool DrillFrame::ExportShow(const wxString& path, wxString& reason) {
    const wxString productionPath = _productionInfo.GetProductionPath();
    const wxString separator = wxFileName::GetPathSeparator();
    // The walk below has replaced the document: it is loaded back even when its file is gone.
    return prv_WriteExchangeArchive(
        path, "DrillFrame::OnExportShow", true,
        [&](ExchangeExport& archive) {
            // The production's name is settled before any drill is written, because each drill has
            // to name its show by the place it will have, such as Drills/Fall.Cdz. The file itself
            // follows at the end.
            const wxString productionMember = ProductionMember(archive, productionPath);
            const wxString production = "Drills" + separator + MemberFileName(productionMember);
            // The segments are walked from a copy: each load replaces the production.
            const ProductionInfo show = _productionInfo;
            // Each segment written, as the archive's production is to name it.
            std::map<int, ProductionSegment> written;
            // Once anything has failed, no further drill is loaded.
            for (int i = 0; i < show.GetSegmentCount() && archive.IsWhole(); ++i) {
                const ProductionSegment* segment = show.GetSegment(i);
                // A segment that names no drill file has none to carry.
                if (segment->GetFilename().empty()) {
                    continue;
                }
                const wxString drill = segment->GetDirectory() + separator + segment->GetFilename();
                wxLogStatus("DrillFrame::OnExportShow: i=%i, segmentPath=%s", i, drill);
                const wxString member = "Drills/" + segment->GetFilename();
                if (!wxFileExists(drill)) {
                    archive.Fail(member,
                                 wxString::Format(_("the drill file '%s' of segment %d does not exist"), drill, i + 1));
                    break;
                }
                if (!Load(drill, false)) {
                    archive.Fail(member, wxString::Format(_("the drill file '%s' of segment %d could not be read"),
                                                          drill, i + 1));
                    break;
                }
                // Set again after each load, because Load brings back the real path of the show
                // file from the drill it reads.
                _productionInfo.SetProductionPath(production);
                ExportFieldFiles(archive);
                ExportPropFiles(archive);
                ExportEquipment(archive);
                ExportMusic(archive, _timelineRecord, &_productionInfo);
                ExportUniforms(archive);
                // Comes after the field, props, music and production path have been renamed, since
                // the drill file records those names as they are now.
                WriteDrillToExportFolder(archive);
                if (const ProductionSegment* exported = _productionInfo.GetSegment(cdz::kCurrentSegment)) {
                    written[i] = *exported;
                }
            }
            if (archive.IsWhole()) {
                // Every segment names its own drill and music in the archive, not only the last one loaded.
                for (const auto& [i, exported] : written) {
                    // The production at hand comes from the last load. Of three segments, only
                    // index 2 names its archive place at this point, while 0 and 1 still name
                    // folders on the disk; they get theirs from the entries kept in written.
                    if (ProductionSegment* segment = _productionInfo.GetSegment(i)) {
                        segment->SetDirectory(exported.GetDirectory());
                        segment->SetFilename(exported.GetFilename());
                        segment->SetMusicPath(exported.GetMusicPath());
                    }
                }
                _productionInfo.SetProductionPath(production);
                ExportProductionFile(archive, _productionInfo, productionPath, productionMember);
            }
        },
        reason);
}

// Exports the chosen parts of the open drill, working from memory and not from its file. The names
// it changes in the document are undone by the load in prv_WriteExchangeArchive, here only if the
// drill's file exists.
bool DrillFrame::ExportProduction(const wxString& path, const ExportSelection& selection, wxString& reason) {
    const wxString productionPath = _productionInfo.GetProductionPath();
    const wxString separator = wxFileName::GetPathSeparator();
    return prv_WriteExchangeArchive(
        path, "DialogExport::OnButtonExport", false,
        [&](ExchangeExport& archive) {
            const wxString productionMember = ProductionMember(archive, productionPath);
            if (selection.drill) {
                // Only a drill that goes into the archive has to name the show by its place there.
                _productionInfo.SetProductionPath("Drills" + separator + MemberFileName(productionMember));
            }
            if (selection.canvas) {
                ExportFieldFiles(archive);
            }
            PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
            for (const wxString& name : selection.propCarriers) {
                const auto performer = performers->GetPerformerByName(name.utf8_string());
                PropBase* prop = performer != nullptr ? performer->GetProp() : nullptr;
                if (prop != nullptr) {
                    AddPropFiles(archive, *prop);
                }
            }
            for (const wxString& name : selection.flags) AddUsedFlag(archive, name);
            for (const wxString& name : selection.drumSets) AddUsedDrumSet(archive, name);
            if (selection.music) {
                // Without the drill nothing in the archive would name the music's new place, so
                // the file goes in and the document keeps its own path.
                ExportMusic(archive, _timelineRecord, selection.drill ? &_productionInfo : nullptr);
            }
            ModelControl* models = ModelControl::HasInstance() ? ModelControl::Instance() : nullptr;
            for (const auto& [model, uniform] : selection.uniforms) {
                ModelGroup* group = models != nullptr ? models->GetModelGroup(model) : nullptr;
                const Uniform* active = group != nullptr ? group->GetUniform(uniform) : nullptr;
                if (active != nullptr) {
                    ExportUniformArchive(archive, *active, model);
                }
            }
            // The production follows only when the drill has got in, so that it does not name a
            // drill the archive lacks.
            if (selection.drill && WriteDrillToExportFolder(archive)) {
                // The production goes in reduced to the drill being exported.
                ProductionInfo reduced = _productionInfo;
                // Runs from the end, so that a deletion does not shift the segments still to be
                // visited. With three segments and index 1 current, 2 is deleted, 1 is passed over
                // and 0 is deleted. Only the copy shrinks; the open production keeps its segments.
                for (int i = reduced.GetSegmentCount() - 1; i >= 0; --i) {
                    if (i != reduced.GetCurrentSegment()) {
                        reduced.DeleteSegment(i);
                    }
                }
                ExportProductionFile(archive, reduced, productionPath, productionMember);
            }
        },
        reason);
}

// Gives the current drill its place in the archive and writes it there through a scratch file.
// True also when the same drill is already in the archive. A production without a segment uses
// Drill.drl as its name.
bool DrillFrame::WriteDrillToExportFolder(ExchangeExport& archive) {
    ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment);
    const wxString origin = segment != nullptr ? segment->GetFullPath() : wxString("Drill.drl");
    // Drills of one file name from different folders each get a name of their own.
    const wxString member = archive.NameFor(origin, "Drills/" + wxFileName(origin).GetFullName());
    const wxString name = MemberFileName(member);
    // Renamed before the drill is written, so that the file holds the new place. It is done before
    // the test below as well: two segments can name the same drill, and the second needs the
    // archive's name although nothing more is written for it.
    if (segment != nullptr) {
        segment->SetDirectory("Drills");
        segment->SetFilename(name);
    }
    if (archive.Contains(member)) {
        return true;
    }
    const wxString drill = archive.ScratchFile(name, member);
    if (drill.empty()) {
        return false;
    }
    wxString error;
    if (!_document.WriteFile(drill, error)) {
        return archive.Fail(member, error);
    }
    return archive.AddFile(drill, member, origin);
}

// Brings the program to rest before the drill is replaced, so that no editor, playback or
// selection goes on using performers and sets that are moved aside. closeTool is false only while
// the show manager does the loading and has to stay open.
void DrillFrame::prv_LeaveDocument(bool closeTool) {
    SetToolMode(cdz::kToolModePerformers);
    SetViewMode(cdz::kView2D, true);
    if (closeTool && _tools != nullptr) {
        _tools->SetTool(cdz::kToolDefault);
    }
    PerformerListSingleton::GetInstance()->StopPlayback();
    PerformerListSingleton::GetInstance()->ClearSelection();
    PerformerListSingleton::GetInstance()->ShowSelectedCount();
}

// The common end of a load and an import. Grid and field are built again from the settings that
// came with the drill, and the drill opens at set 1, count 0.
void DrillFrame::prv_ShowNewDocument() {
    FieldView::Get().CreateGrid();
    FieldView::Get().CreateField();
    if (Gui::HasInstance() && Gui::Instance()->GetCamera() != nullptr) {
        Gui::Instance()->GetCamera()->LookAt(VECTOR3(0, 0, 0), VECTOR3(0, 0, 0));
    }
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    UpdateToggleToolbar();
}

// Asks for the file and repaints what the dialog covered before the caller starts writing. An
// empty path means that the user cancelled.
wxString DrillFrame::prv_ChooseJsonToSave(const wxString& title, const wxString& folder, const wxString& name) {
    const wxString path = PromptOver(this)->ChooseFile(title, folder, name,
                                                       _("Drill Files (*.json)|*.json|All Files (*.*)|*.*"),
                                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    Refresh(false);
    Update();
    return path;
}

void DrillFrame::OnSaveForms(wxCommandEvent& /*event*/) { DrillSetListSingleton::GetInstance()->SaveSelectedForms(); }

void DrillFrame::OnLoadForms(wxCommandEvent& /*event*/) {
    DrillSetListSingleton::GetInstance()->LoadForms();
    RefreshViews();
}
