#include "app/DrillFrame.h"

#include "foundation/Ids.h"

#include "app/Cadenzia.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/InterfaceBitmaps.h"
#include "foundation/Misc.h"
#include "foundation/ModifierKeySettings.h"
#include "models/DrumSetSingleton.h"
#include "models/FlagSingleton.h"
#include "foundation/PromptService.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerGroup.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/DrillMediaCtrl.h"
#include "timeline/PanelMain.h"
#include "tools/ToolSingleton.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/log.h>

#include <unistd.h>

namespace {
DrillFrame* gDrillFrame = nullptr;
bool gDrillFrameShutDown = false;
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(DrillFrame, wxFrame)
    EVT_MENU(337, DrillFrame::OnInit)
    EVT_MENU(335, DrillFrame::OnWizard)
    EVT_TIMER(16014, DrillFrame::OnTimerAutoSave)
    EVT_CLOSE(DrillFrame::OnClose)
wxEND_EVENT_TABLE()
    // clang-format on

    DrillFrame::DrillFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, "frame") {
    gDrillFrameShutDown = false;
    wxLogStatus("DrillFrame::DrillFrame");
    gDrillFrame = this;
    DrillListener::Add(this);

    _auiManager.SetManagedWindow(this);
    wxBitmap iconBitmap;
    if (wxFileExists("bitmaps/icon1.png") && iconBitmap.LoadFile("bitmaps/icon1.png", wxBITMAP_TYPE_PNG)) {
        wxIcon icon;
        icon.CopyFromBitmap(iconBitmap);
        SetIcon(icon);
    }
    wxFont font = GetFont();
    font.SetPixelSize(wxSize(0, 10));
    SetFont(font);

    _sets = DrillSetListSingleton::GetInstance();
    _performers = PerformerListSingleton::GetInstance();
    _modifierKeys = ModifierKeySettings::Instance();
    _hasFile = false;
    CreatePageSetupData();
    CreatePanes();
    _tools = ToolSingleton::Instance();
    _tools->SetAuiManager(&_auiManager);
    _tools->SetEventTarget(this);
    _tools->SetTool(cdz::kToolWelcome);
    _auiManager.Update();
}

DrillFrame::~DrillFrame() {
    DrillListener::Remove(this);
    _autoSaveTimer.reset();
    // A frame destroyed without its close handler (tests) still lets go of the panes.
    if (!_auiReleased) {
        _auiManager.UnInit();
    }
    if (gDrillFrame == this) {
        gDrillFrame = nullptr;
    }
}

bool DrillFrame::IsShutDown() { return gDrillFrameShutDown; }

void DrillFrame::OnStartingSetChanged(int set) {
    if (ProductionSegment* segment = _productionInfo.GetSegment(-1)) {
        segment->SetStartingSet(set);
    }
}

void DrillFrame::CreatePanes() {
    _panelMain = new PanelMain(this);
    _auiManager.AddPane(_panelMain, wxAuiPaneInfo().Name("panelMain").CenterPane().PaneBorder(false));
}

void DrillFrame::CreatePageSetupData() {
    _pageSetupData = std::make_unique<wxPageSetupDialogData>(GlobalSettings::Instance()->GetPrintData());
    _pageSetupData->SetMarginTopLeft(wxPoint(10, 10));
    _pageSetupData->SetMarginBottomRight(wxPoint(10, 10));
}

void DrillFrame::ShowLoadError(const wxString& message) {
    PromptService::Get().ShowMessage(message, _("Cadenzia Error"), wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP,
                                     this);
    SetTitle(_("Cadenzia - Drill Design for Marching Bands"));
    _hasFile = false;
    NewDrill();
}

void DrillFrame::NewDrill() {
    // The drill itself (sets, performers, production) is reset here by the document side.
    _hasFile = false;
    SetTitle(wxString("Cadenzia ~ ") + _("New Drill"));
}

void DrillFrame::RefreshViews() {
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

void DrillFrame::SetViewMode(int mode, bool) {
    if (_panelMain != nullptr) {
        _panelMain->SetViewMode(mode);
    }
}

void DrillFrame::SetToolMode(int mode) {
    if (_tools != nullptr) {
        _tools->SetToolMode(mode);
    }
}

bool DrillFrame::PromptOpenRecoveredFile() {
    // Drills cannot be loaded yet: the autosaved file stays for a later start.
    return false;
}

bool DrillFrame::HasUnsavedChanges() const {
    // The drill's production file is consulted here too once productions are saved.
    return !UndoSingleton::Instance()->IsSaved();
}

bool DrillFrame::PromptSaveChanges() {
    if (!HasUnsavedChanges()) {
        return true;
    }
    const wxString message = wxString(_("Warning: Some changes have not been saved,")) + "\n" +
                             _("would you like to save them now?") + "\n" + _("Any unsaved changes may be lost.");
    const int answer =
        PromptService::Get().ShowMessage(message, _("Cadenzia - Drill Design for Marching Bands"),
                                         wxYES_NO | wxCANCEL | wxICON_WARNING | wxCENTRE | wxSTAY_ON_TOP, this);
    if (answer == wxCANCEL) {
        return false;
    }
    if (answer == wxYES) {
        wxCommandEvent save(wxEVT_MENU, 0);
        OnSaveDrill(save);
        // A save that did not happen (refused, failed) must not let the caller drop the drill.
        return !HasUnsavedChanges();
    }
    return true;
}

void DrillFrame::OnSaveDrill(wxCommandEvent&) {
    // Stand-in: drills are written here once the drill files exist; nothing is saved yet.
    wxLogStatus("DrillFrame::OnSaveDrill saving drills is not available yet");
}

void DrillFrame::DeleteSelectedPerformers() {
    PerformerGroup* selection = _performers != nullptr ? _performers->GetSelection(true) : nullptr;
    if (selection == nullptr || selection->GetCount() == 0) {
        wxLogStatus("DrillFrame::DeleteSelectedPerformers: No selection.");
        return;
    }
    const int answer = PromptService::Get().ShowMessage(
        _("Are you sure you want to delete these Performers?\nThis action cannot be undone."),
        _("Cadenzia - Drill Design for Marching Bands"), wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, this);
    if (answer != wxYES) {
        return;
    }
    if (_panelMain != nullptr && _panelMain->GetGLWindow() != nullptr) {
        _panelMain->GetGLWindow()->ResetPickNames();
    }
    if (_tools != nullptr) {
        _tools->SetTool(0);
    }
    _performers->DeleteSelectedPerformers();
}

void DrillFrame::OnInit(wxCommandEvent&) {
    wxLogStatus("DrillFrame::OnInit: start");
    GlobalSettings* settings = GlobalSettings::Instance();
    AdministrationSettings* admin = settings->GetAdministrationSettings();
    Cadenzia* app = GetCadenziaApp();
    const bool anotherInstance = app != nullptr && app->IsAnotherInstanceRunning();

    if (admin->IsClosedProperly() || anotherInstance) {
        wxLogStatus("DrillFrame::OnInit: Cadenzia closed properly last time");
        admin->SetClosedProperly(false);
        settings->Save();
    } else {
        wxLogStatus("Cadenzia didn't close properly last time! Asking to send log");
        if (admin->IsAskToSendLogs()) {
            // The offer to send the log comes with the log upload; until then the answer is no.
            admin->SetSendLogs(false);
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
            app->FetchVersionUpdatesFromAPI(version);
        }
    }

    // A second instance keeps an autosave file of its own, so that neither
    // overwrites nor deletes the other's.
    _autoSaveFilePath = cdz::misc::GetAutoSavePath();
    if (anotherInstance) {
        _autoSaveFilePath = cdz::misc::GetDrillsDir(true) + wxString::Format("__autoSave_%ld.tmp", long(getpid()));
    }
    wxLogStatus("DrillFrame::OnInit autosave file %s", _autoSaveFilePath);
    _autoSaveTimer = std::make_unique<wxTimer>(this, 16014);
    _autoSaveTimer->Start(60000, wxTIMER_CONTINUOUS);

    if (anotherInstance || !PromptOpenRecoveredFile()) {
        GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, 335));
    }
    UpdateUndoButtons();
    UpdateToggleToolbar();
    SetToolMode(cdz::kToolModePerformers);
    SetViewMode(cdz::kView2D, true);
    RefreshViews();
    Refresh(true);
}

void DrillFrame::OnWizard(wxCommandEvent&) {
    // The new-drill wizard opens here once it exists.
}

void DrillFrame::OnTimerAutoSave(wxTimerEvent&) {
    // Autosaving needs the drill files; the timer already runs at its interval.
}

void DrillFrame::OnClose(wxCloseEvent& event) {
    if (gDrillFrameShutDown) {
        return;
    }
    CloseWizard();
    if (_tools != nullptr) {
        _tools->SetToolMode(cdz::kToolModePerformers);
    }
    SetViewMode(cdz::kView2D, true);

    const bool toolClosed = _tools == nullptr || _tools->SetTool(0);
    if (!toolClosed && event.CanVeto()) {
        event.Veto();
        return;
    }
    // A cancelled or failed save keeps the drill, and with it the autosave file.
    if (!PromptSaveChanges() && event.CanVeto()) {
        event.Veto();
        return;
    }

    if (_performers != nullptr) {
        _performers->ClearSelection();
    }
    if (_sets != nullptr && _sets->GetNumberOfSets() > 0) {
        _sets->DeselectAllFormsExcept("");
    }
    UndoSingleton::Instance()->SetSaved(true);
    if (_autoSaveTimer != nullptr) {
        _autoSaveTimer->Stop();
    }
    if (!_autoSaveFilePath.empty() && wxFileExists(_autoSaveFilePath)) {
        wxRemoveFile(_autoSaveFilePath);
    }
    _auiManager.UnInit();
    _auiReleased = true;

    DrillMediaCtrl::DeleteInstance();
    ToolSingleton::DeleteInstance();
    _tools = nullptr;
    UndoSingleton::DeleteInstance();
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
    DestroyChildren();
    _panelMain = nullptr;
    ModifierKeySettings::DeleteInstance();
    _modifierKeys = nullptr;
    InterfaceBitmaps::DeleteInstance();

    GlobalSettings* settings = GlobalSettings::Instance();
    settings->GetAdministrationSettings()->SetClosedProperly(true);
    settings->Save();
    GlobalSettings::DeleteInstance();
    wxLogStatus("Shutdown completed successfully");
    event.Skip();
    gDrillFrameShutDown = true;
}

DrillFrame* GetDrillFrame() { return gDrillFrame; }
