// The general commands of the File, Edit and Help menus, and the modes, views and keys
// that the bars and the accelerators reach.
#include "app/DrillFrame.h"

#include "app/Cadenzia.h"
#include "foundation/wxTranslationHelper.h"
#include "app/FrameUtilities.h"
#include "app/MainToolbar.h"
#include "app/ToggleToolbar.h"
#include "dialogs/DialogAbout.h"
#include "dialogs/DialogSyncMusic.h"
#include "documents/ProductionFile.h"
#include "timeline/DrillMediaCtrl.h"
#include "timeline/PanelTimeline.h"
#include "printing/PrintHelpers.h"
#include "foundation/CameraView.h"
#include "foundation/DisplaySettings.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "view/Camera.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "view/Tool.h"
#include "tools/ToolSingleton.h"
#include "tools/view/ToolCamera.h"
#include "undo/UndoSingleton.h"
#include "view/CommandIds.h"
#include "view/GUI.h"

#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/textentry.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <iterator>

namespace {
// wxTRANSLATE marks the literal for the message catalogue but returns it unchanged, because a
// constant at file scope is set up before a language can be loaded. The place that shows it has to
// pass it through wxGetTranslation.
const char* const kMainCaption = wxTRANSLATE("Cadenzia - Drill Design for Marching Bands");
}

// Each step can still call the whole thing off, so the drill is replaced last: first the save
// prompt, then the switch to tool 0, which returns false when it is refused. Nothing of the old
// drill is touched before both agree.
void DrillFrame::OnNewDrill(wxCommandEvent&) {
    if (!PromptSaveChanges()) {
        return;
    }
    // An editor that keeps its unsaved work open (Cancel) keeps the drill as well.
    if (_tools != nullptr && !_tools->SetTool(0)) {
        return;
    }
    NewDrill();
    // The frame's bars and panels may be absent, so handlers in this file test those pointers
    // before they use them.
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

void DrillFrame::OnExit(wxCommandEvent&) {
    // Not forced: the save prompt's Cancel must be able to keep the drill.
    Close(false);
}

void DrillFrame::OnUndo(wxCommandEvent&) { prv_StepUndo(false); }

void DrillFrame::OnRedo(wxCommandEvent&) { prv_StepUndo(true); }

// Undo and Redo share one path, so that both put the user back in the same way. A step goes to the
// active tool or to the drill's stack, never to both.
void DrillFrame::prv_StepUndo(bool redo) {
    // The busy cursor lasts as long as this object, so the early return below restores the pointer
    // too.
    wxBusyCursor busy;
    // The active tool gets the step first; an editor keeps an undo stack of its own.
    Tool* tool = _tools != nullptr ? _tools->GetActiveTool() : nullptr;
    // True means that the tool has dealt with the step. The drill's stack, the current set and the
    // views are then left alone here; false passes the step on to the drill.
    if (tool != nullptr && (redo ? tool->Redo() : tool->Undo())) {
        return;
    }
    // The step may move to where its action was made; the user stays in the subset they were in,
    // at its start, unless the step changed the sets themselves.
    int subsetBefore = 0;
    // The place and both counts have to be read before the step runs, since the step can change
    // any of them.
    const int setBefore = _sets->GetCurrentSet(&subsetBefore);
    const int setsBefore = _sets->GetNumberOfSets();
    // A missing set counts as having 0 subsets.
    const int subsetsBefore = _sets->GetDrillSetAt(setBefore) != nullptr ? _sets->GetDrillSetAt(setBefore)->GetSubsetCount() : 0;
    UndoSingleton* stack = UndoSingleton::Instance();
    redo ? stack->Redo() : stack->Undo();
    UpdateUndoButtons();
    int subset = 0;
    int set = _sets->GetCurrentSet(&subset);
    // The set is fetched again after the step and judged by counts, not by an old pointer. With 10
    // sets and the user at set 3, subset 1, a step made in set 7 that leaves 10 sets returns to 3
    // and 1. A step that leaves 9 sets gives null here, and the place the step moved to is kept.
    const DrillSet* before = _sets->GetNumberOfSets() == setsBefore ? _sets->GetDrillSetAt(setBefore) : nullptr;
    if (before != nullptr && before->GetSubsetCount() == subsetsBefore) {
        set = setBefore;
        subset = subsetBefore;
    }
    // The count goes to 0, the start of the subset. This comes before the tool, timeline and view
    // updates so that they show the restored place and not the one the step jumped to.
    _sets->SetCurrentSetAndSubset(set, subset, 0);
    if (_tools != nullptr) {
        _tools->UpdateToolDisplay();
    }
    _sets->RefreshTimeline();
    RefreshViews();
}

// The tool mode decides what is copied. Without tools the frame acts as if it were in performer
// mode, as the other edit commands do; in a mode that is neither performers nor forms the command
// does nothing.
void DrillFrame::OnCopy(wxCommandEvent&) {
    const int mode = _tools != nullptr ? _tools->GetToolMode() : cdz::kToolModePerformers;
    if (mode == cdz::kToolModePerformers) {
        CopySelectedPerformers();
    } else if (mode == cdz::kToolModeForms) {
        CopySelectedForms();
    }
}

// The refresh sits inside each branch, so a mode with nothing to paste redraws nothing.
void DrillFrame::OnPaste(wxCommandEvent&) {
    const int mode = _tools != nullptr ? _tools->GetToolMode() : cdz::kToolModePerformers;
    if (mode == cdz::kToolModePerformers) {
        PasteCopiedPerformers();
        RefreshViews();
    } else if (mode == cdz::kToolModeForms) {
        PasteCopiedForms();
        RefreshViews();
    }
}

void DrillFrame::OnSelectAll(wxCommandEvent&) {
    const int mode = _tools != nullptr ? _tools->GetToolMode() : cdz::kToolModePerformers;
    if (mode == cdz::kToolModePerformers) {
        SelectAllPerformers();
    } else if (mode == cdz::kToolModeForms) {
        SelectAllForms();
    } else {
        // Leaving here skips the refresh and the tool update, as no selection has changed.
        return;
    }
    RefreshViews();
    if (_tools != nullptr) {
        _tools->UpdateToolDisplay();
    }
}

// With no selection object the copy is not attempted, so whatever was copied before stays
// available to paste.
void DrillFrame::CopySelectedPerformers() {
    if (PerformerGroup* selection = _performers->GetSelection(false)) {
        _performers->CopyPerformerPositions(selection, cdz::kCurrentSet, cdz::kCurrentSubset);
    }
}

// Copy and paste pass the same two constants rather than remembered indexes, so the target is the
// place that is current at the time of pasting, not the one copied from.
void DrillFrame::PasteCopiedPerformers() {
    _performers->PastePerformerPositions(cdz::kCurrentSet, cdz::kCurrentSubset);
}

void DrillFrame::SelectAllPerformers() { _performers->SelectAllPerformers(); }

void DrillFrame::CopySelectedForms() { _sets->CopySelectionToClipboard(); }

void DrillFrame::PasteCopiedForms() { _sets->PasteForms(); }

void DrillFrame::SelectAllForms() { _sets->SelectAllFormsInSubset(cdz::kCurrentSet, cdz::kCurrentSubset); }

// One handler answers for several menu items and tells them apart by id. The toolkit sends these
// events again and again while idle, so it must stay quick and change nothing but the item's
// state.
void DrillFrame::OnUpdateEditCommands(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    const int mode = _tools != nullptr ? _tools->GetToolMode() : cdz::kToolModePerformers;
    PerformerGroup* selection = _performers != nullptr ? _performers->GetSelection(false) : nullptr;
    // A selection object with no performers in it counts as nothing selected.
    const bool selected = selection != nullptr && selection->GetCount() > 0;
    Tool* tool = _tools != nullptr ? _tools->GetActiveTool() : nullptr;
    // While the active tool handles undo, its own history alone decides whether Undo and Redo are
    // enabled. The null test is part of this flag, so the cases below may use the tool whenever it
    // is true.
    const bool toolUndo = tool != nullptr && tool->HandlesUndo();
    switch (id) {
        case cdz::kCmdUndo:
            EnableUpdateUI(event, toolUndo ? tool->CanUndo() : UndoSingleton::Instance()->CanUndo());
            break;
        case cdz::kCmdRedo:
            EnableUpdateUI(event, toolUndo ? tool->CanRedo() : UndoSingleton::Instance()->CanRedo());
            break;
        case cdz::kCmdCopy:
            // Each half pairs a mode with its own kind of selection: selected performers do not
            // enable Copy in forms mode, nor selected forms in performer mode.
            EnableUpdateUI(event, (mode == cdz::kToolModePerformers && selected) ||
                                      (mode == cdz::kToolModeForms && _sets->GetFormSelection().GetFormCount() > 0));
            break;
        case cdz::kCmdPaste:
            if (mode == cdz::kToolModePerformers) {
                EnableUpdateUI(event, !_performers->GetPositionClipboard().empty());
            } else if (mode == cdz::kToolModeForms) {
                EnableUpdateUI(event, !_sets->IsClipboardEmpty());
            }
            break;
        // Hiding depends on the performer selection alone, whatever the tool mode.
        case cdz::kCmdHideSelected:
            EnableUpdateUI(event, selected);
            break;
        case cdz::kCmdShowAll:
            EnableUpdateUI(event, _performers != nullptr && _performers->HasHiddenPerformers());
            break;
        default:
            break;
    }
}

// The stored settings are loaded into the page setup data first, the prompt edits that object in
// place, and the margins and paper are then read back from it. Syncing after the prompt would
// overwrite the user's choice.
void DrillFrame::OnPageSetup(wxCommandEvent&) {
    cdz::print::SyncPageSetup(*_pageSetupData);
    PromptOver(this)->SetUpPage(*_pageSetupData);
    // This is a copy, so filling in a custom paper size below does not alter the page setup data
    // itself.
    wxPrintData chosen(_pageSetupData->GetPrintData());
    // A paper of the user's own size comes back in the page setup, in millimetres.
    if (chosen.GetPaperId() == wxPAPER_NONE) chosen.SetPaperSize(_pageSetupData->GetPaperSize());
    GlobalSettings::Instance()->SetPrintMargins(_pageSetupData->GetMarginTopLeft(),
                                                _pageSetupData->GetMarginBottomRight());
    cdz::print::KeepChosenPaper(chosen, false);
    RefreshViews();
}

void DrillFrame::OnLanguage(wxCommandEvent&) { ChooseLanguage(); }

// Returns true only after a language was chosen and the interface was shown again in it. Without a
// translation helper, or when the user is asked and chooses none, it returns false and the
// interface stays as it is.
bool DrillFrame::ChooseLanguage() {
    if (_translationHelper == nullptr) {
        return false;
    }
    // The helper fills both arrays, and the same pair goes on to the question put to the user, so
    // neither may be sorted or trimmed alone in between.
    wxArrayString names;
    wxArrayLong identifiers;
    _translationHelper->GetInstalledLanguages(names, identifiers);
    if (!_translationHelper->AskUserForLanguage(names, identifiers)) {
        return false;
    }
    ShowInterfaceLanguage();
    return true;
}

void DrillFrame::OnLogSetData(wxCommandEvent&) {
    _performers->ValidatePerformerSetData();
    PromptOver(this)->ShowMessage(_("Logging Set Data Complete"), wxGetTranslation(kMainCaption), wxOK | wxCENTRE);
}

void DrillFrame::OnConvertForm(wxCommandEvent& event) {
    // The set can be null, in which case the command does nothing and the views are not redrawn.
    if (DrillSet* set = _sets->GetDrillSetAt(-1)) {
        // The name travels in the event's string and is handed over as UTF-8, so it does not
        // depend on the system's locale.
        set->ConvertForm(event.GetString().utf8_string());
        RefreshViews();
    }
}

void DrillFrame::OnSaveProductionInfoTest(wxCommandEvent&) {
    // A copy, so that the production keeps the path of its own file.
    ProductionInfo copy = _productionInfo;
    const wxString path = cdz::misc::GetDrillsDir(true) + "ProductionInfoTest.Cdz";
    copy.SetProductionPath(path);
    wxString error;
    // Write reports failure by its result and puts the reason in the error text. A failure is only
    // logged, and the open production is not affected.
    if (!ProductionFile::Write(copy, path, error)) {
        wxLogError("DrillFrame::OnSaveProductionInfoTest could not write '%s': %s", path, error);
    }
}

void DrillFrame::OnAbout(wxCommandEvent&) {
    DialogAbout dialog(this, 5014, _("About Cadenzia"), wxDefaultPosition, wxSize(460, 228),
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    // The dialog is a local object that is destroyed when this method returns, so RunDialog has to
    // come back only once the dialog is finished with. The other dialogs here rely on the same
    // thing.
    cdz::RunDialog(dialog);
}

void DrillFrame::OnCredits(wxCommandEvent&) {
    DialogCredits dialog(this, 16015, _("Cadenzia Credits"), wxDefaultPosition, wxSize(600, 400),
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    cdz::RunDialog(dialog);
}

void DrillFrame::OnSyncMusic(wxCommandEvent&) {
    // The order of the tests matters: HasInstance is asked before Instance, so the check for a
    // music file is made only on a player that already exists. Without a timeline panel there is
    // no parent for the dialog either.
    if (_panelTimeline == nullptr || !DrillMediaCtrl::HasInstance() || !DrillMediaCtrl::Instance()->HasMusicFile()) {
        return;
    }
    DialogSyncMusic dialog(_panelTimeline, wxID_ANY, _("Record Set Locations"), wxDefaultPosition, wxSize(1200, 250),
                           wxDEFAULT_DIALOG_STYLE, "dialogBox");
    // Each recording is a step of the drill's undo list, which marks the drill to be saved.
    cdz::RunDialog(dialog);
    RefreshViews();
}

void DrillFrame::OnOnlineHelp(wxCommandEvent&) { PromptOver(this)->ShowWebPage("https://www.cadenzia.app/help"); }

// The menu ids double as the tool mode values, which is why the two can be compared directly.
// Renumbering one without the other would leave the wrong item checked.
void DrillFrame::OnUpdateToolMode(wxUpdateUIEvent& event) {
    CheckUpdateUI(event, _tools != nullptr && _tools->GetToolMode() == event.GetId());
}

void DrillFrame::OnViewMode(wxCommandEvent& event) {
    // The command id is itself the view mode, so it is passed on without a lookup.
    SetViewMode(event.GetId(), true);
    RefreshViews();
}

void DrillFrame::OnUpdateViewMode(wxUpdateUIEvent& event) {
    int mode = _panelMain != nullptr ? _panelMain->GetViewMode() : cdz::kView2D;
    // Two modes have no check mark of their own here: the 2D editor shows as 2D and the close-up
    // as 3D. Every other mode is compared as it stands.
    mode = mode == cdz::kViewEditor2D ? cdz::kView2D : mode == cdz::kViewCloseUp ? cdz::kView3D : mode;
    CheckUpdateUI(event, mode == event.GetId());
}

// The selection type is kept in Gui, and the toolbar is told separately, because the command can
// come from somewhere other than its buttons.
void DrillFrame::OnSelectionType(wxCommandEvent& event) {
    Gui::Instance()->SetSelectionType(event.GetId());
    if (_toggleToolbar != nullptr) {
        _toggleToolbar->SetSelectionMode(event.GetId());
    }
}

void DrillFrame::OnUpdateSelectionType(wxUpdateUIEvent& event) {
    CheckUpdateUI(event, Gui::Instance()->GetSelectionType() == event.GetId());
}

void DrillFrame::OnSnapTo(wxCommandEvent& event) { Gui::Instance()->SetSnapType(event.GetId()); }

void DrillFrame::OnLighting(wxCommandEvent& event) {
    // The new state is taken from the event and not worked out by inverting the old one, so the
    // sender must be a checkable item.
    Gui::Instance()->SetLighting(event.IsChecked());
    RefreshViews();
}

void DrillFrame::OnUpdateSnap(wxUpdateUIEvent& event) {
    CheckUpdateUI(event, Gui::Instance()->GetFieldSettings().GetSnapType() == event.GetId());
}

void DrillFrame::OnZoomIn(wxCommandEvent& event) {
    // Large is 5, medium is 3, and every other id falls through to 1. Ctrl and "0" sends the large
    // command and zooms by 5; Ctrl and "=" sends the small one and zooms by 1.
    const float step = event.GetId() == cdz::kCmdZoomInLarge    ? 5.0f
                       : event.GetId() == cdz::kCmdZoomInMedium ? 3.0f
                                                                : 1.0f;
    if (_panelMain != nullptr) {
        _panelMain->Zoom(step);
    }
}

void DrillFrame::OnZoomOut(wxCommandEvent& event) {
    const float step = event.GetId() == cdz::kCmdZoomOutLarge    ? 5.0f
                       : event.GetId() == cdz::kCmdZoomOutMedium ? 3.0f
                                                                 : 1.0f;
    if (_panelMain != nullptr) {
        // Zooming out is the same call with the sign turned: Ctrl and "9" arrives as the large
        // command and calls Zoom with -5.
        _panelMain->Zoom(-step);
    }
}

// Runs the keyboard commands from the accelerator table that step through counts, start or stop
// playback and swap the tool mode.
void DrillFrame::OnShortcut(wxCommandEvent& event) {
    switch (event.GetId()) {
        case cdz::kCmdStepCountForward:
            _sets->StepCountForward();
            RefreshViews();
            break;
        case cdz::kCmdStepCountBack:
            _sets->StepCountBack();
            RefreshViews();
            break;
        case cdz::kCmdTogglePlayback:
            if (_performers->IsPlaying()) {
                _performers->StopPlayback();
            } else {
                _performers->StartPlayback();
            }
            break;
        case cdz::kCmdSwitchToolMode: {
            // Performer mode goes to forms; any other mode, or having no tools at all, goes to
            // performers. The key therefore always leads back to one of these two modes.
            const int mode = _tools != nullptr && _tools->GetToolMode() == cdz::kToolModePerformers
                                 ? cdz::kToolModeForms
                                 : cdz::kToolModePerformers;
            // The mode is the event's id, so this looks like a click on that mode's toggle button
            // and takes the same route. QueueEvent takes ownership, so the event must be on the
            // heap and must not be deleted here; it is handled after this method has returned.
            wxCommandEvent* toggle = new wxCommandEvent(wxEVT_TOGGLEBUTTON, mode);
            GetEventHandler()->QueueEvent(toggle);
            break;
        }
        default:
            break;
    }
}

void DrillFrame::OnCameraPreset(wxCommandEvent& event) {
    // F5 to F12 send eight consecutive ids, from kCmdCameraPresetFirst to that value plus 7. The
    // whole id is passed, not an index from 0.
    ToolCamera::ApplyKey(this, event.GetId());
}

// Each branch works out the new state, stores it and leaves it in "on"; the shared end then
// updates the toolbar button, rebuilds the field where needed and redraws. A new switch must set
// "on" or its button will show off.
void DrillFrame::OnDisplayToggle(wxCommandEvent& event) {
    GlobalSettings* settings = GlobalSettings::Instance();
    DisplaySettings& display = settings->GetCurrentDisplaySettings();
    const int id = event.GetId();
    // The display switches that only turn one setting over.
    struct Switch {
        int id;
        bool (DisplaySettings::*get)() const;
        void (DisplaySettings::*set)(bool);
    };
    // Each row ties a command to the getter and setter of one boolean in the display settings.
    // Another switch of that kind needs just a row here; one kept elsewhere, or with more than two
    // values, needs its own case below.
    static const Switch kSwitches[] = {
        {cdz::kCmdToggleGrid, &DisplaySettings::IsShowGrid, &DisplaySettings::SetShowGrid},
        {cdz::kCmdTogglePathsFrom, &DisplaySettings::IsShowPathsFrom, &DisplaySettings::SetShowPathsFrom},
        {cdz::kCmdTogglePathsTo, &DisplaySettings::IsShowPathsTo, &DisplaySettings::SetShowPathsTo},
        {cdz::kCmdTogglePathColours, &DisplaySettings::IsShowPathColours, &DisplaySettings::SetShowPathColours},
        {cdz::kCmdToggleAllPaths, &DisplaySettings::IsShowAllPaths, &DisplaySettings::SetShowAllPaths},
        {cdz::kCmdToggleLabels, &DisplaySettings::IsShowLabels, &DisplaySettings::SetShowLabels},
        {cdz::kCmdToggleGroups, &DisplaySettings::IsShowGroups, &DisplaySettings::SetShowGroups},
        {cdz::kCmdToggleForms, &DisplaySettings::IsShowForms, &DisplaySettings::SetShowForms},
        {cdz::kCmdToggleScenery, &DisplaySettings::IsShowScenery, &DisplaySettings::SetShowScenery},
    };
    bool on = false;
    // For ids that have their own case this search finds nothing and the result is not used; only
    // the default branch reads it.
    const auto plain = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                    [id](const Switch& entry) { return entry.id == id; });
    switch (id) {
        case cdz::kCmdToggleSnap:
            on = !Gui::Instance()->IsSnapEnabled();
            Gui::Instance()->SetSnapEnabled(on);
            break;
        case cdz::kCmdToggleProps:
            on = !_performers->GetShowProps();
            _performers->SetShowProps(on);
            break;
        case cdz::kCmdToggleCanvasTextures:
            on = !settings->IsCanvasTexturesEnabled();
            settings->SetCanvasTexturesEnabled(on);
            break;
        case cdz::kCmdToggleEquipment:
            on = !_performers->GetShowEquipment();
            _performers->SetShowEquipment(on);
            break;
        case cdz::kCmdTogglePerformers:
            on = !_performers->GetDrawPerformers();
            _performers->SetDrawPerformers(on);
            break;
        case cdz::kCmdTogglePerformerStyle: {
            // Full, marker, simple, full again.
            const int style = display.GetPerformerStyle();
            // The last arm also catches any unknown style and brings it back to full.
            const int next = style == cdz::kPerformerStyleFull     ? cdz::kPerformerStyleMarker
                             : style == cdz::kPerformerStyleMarker ? cdz::kPerformerStyleSimple
                                                                   : cdz::kPerformerStyleFull;
            display.SetPerformerStyle(next);
            // The button is on for the full style alone: going from marker to simple leaves it
            // off, and from simple to full turns it on.
            on = next == cdz::kPerformerStyleFull;
            break;
        }
        case cdz::kCmdTogglePaperMode:
            // Any type other than 41 becomes 41, and 41 becomes 40. A type that was neither is not
            // remembered, so switching on and off again ends at 40.
            on = display.GetCanvasTextureType() != 41;
            display.SetCanvasTextureType(on ? 41 : 40);
            break;
        case cdz::kCmdToggleFollowPerformer: {
            on = !_performers->IsFollowingPerformer();
            // Switched on with a selection, the camera follows the selection's first performer,
            // not whoever it followed last time.
            const PerformerGroup* selection = _performers->GetSelection(false);
            // The name is set before following is switched on below. With no selection, or no
            // first performer in it, the name followed earlier stays in place.
            if (on && selection != nullptr) {
                if (const std::shared_ptr<Performer> first = selection->GetPerformerAt(0)) {
                    _performers->SetFollowedPerformerName(first->GetName());
                }
            }
            // The returned state replaces the requested one, so the toolbar button shows what
            // actually took effect.
            on = _performers->SetFollowPerformer(on);
            break;
        }
        default:
            if (plain == std::end(kSwitches)) {
                // An id that is in neither the cases nor the table leaves before the shared end,
                // so no button or view is touched.
                return;
            }
            on = !(display.*plain->get)();
            (display.*plain->set)(on);
            break;
    }
    if (_toggleToolbar != nullptr) {
        _toggleToolbar->SetToggle(id, on);
    }
    // For these three the field is built anew, which must come after the new setting is stored and
    // before the redraw. The other switches need the redraw alone.
    if (id == cdz::kCmdToggleGrid || id == cdz::kCmdToggleCanvasTextures || id == cdz::kCmdTogglePaperMode) {
        Gui::Instance()->CreateField();
    }
    RefreshViews();
    // The open tool may show the canvas type (Display Options).
    if (id == cdz::kCmdTogglePaperMode && _tools != nullptr) {
        _tools->UpdateToolDisplay();
    }
}

void DrillFrame::OnHideSelected(wxCommandEvent&) {
    _performers->HideSelection();
    RefreshViews();
}

void DrillFrame::OnShowAll(wxCommandEvent&) {
    _performers->ShowAllPerformers();
    RefreshViews();
}

void DrillFrame::OnFlip(wxCommandEvent& event) {
    const int axis = event.GetId() == cdz::kCmdFlipHorizontal ? 0 : 1;
    // The lambdas capture the axis by reference, which is sound because prv_EditSelection runs one
    // of them before it returns and keeps neither.
    prv_EditSelection([&] { _performers->FlipSelection(axis); }, [&] { _sets->FlipSelectedForms(axis); });
}

// Shared frame for edits such as flipping and moving: the caller supplies one action for
// performers and one for forms, and the tool mode picks which of them runs. In any other mode
// neither runs and nothing is redrawn.
void DrillFrame::prv_EditSelection(const std::function<void()>& performers, const std::function<void()>& forms) {
    const int mode = _tools != nullptr ? _tools->GetToolMode() : cdz::kToolModePerformers;
    if (mode == cdz::kToolModePerformers) {
        performers();
    } else if (mode == cdz::kToolModeForms) {
        // The undo step has to be recorded before the forms change, or it would hold the altered
        // forms. Only the forms branch does this here.
        _sets->GenerateUndoForSelectedForms();
        forms();
    } else {
        return;
    }
    if (_tools != nullptr) {
        _tools->UpdateToolDisplay();
    }
    RefreshViews();
}

namespace {

// Controls that move their own caret, item or value with the arrow keys.
bool UsesArrowKeys(const wxObject* object) {
    // Text entries and item containers are mix-in classes outside the wxObject hierarchy, so
    // dynamic_cast is needed to reach them sideways from the object. A null object fails every
    // cast and gives false, so with no focused window the arrows move the selection.
    return dynamic_cast<const wxTextEntry*>(object) != nullptr ||
           dynamic_cast<const wxItemContainer*>(object) != nullptr ||
           dynamic_cast<const wxTreeCtrl*>(object) != nullptr || dynamic_cast<const wxListCtrl*>(object) != nullptr ||
           dynamic_cast<const wxSlider*>(object) != nullptr || dynamic_cast<const wxSpinButton*>(object) != nullptr;
}

}  // namespace

// The frame sees the key before the focused control does. Skip lets it travel on to that control;
// without it the key ends here.
void DrillFrame::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key != WXK_LEFT && key != WXK_UP && key != WXK_RIGHT && key != WXK_DOWN) {
        event.Skip();
        return;
    }
    // The key is bound for the window it started at; with none named, the one with the focus.
    const wxObject* target = event.GetEventObject() != nullptr && event.GetEventObject() != this
                                 ? event.GetEventObject()
                                 : wxWindow::FindFocus();
    // Any modifier counts, Shift included. This leaves Ctrl-Left and Ctrl-Right free to reach the
    // accelerator table, where they step through the counts.
    if (event.HasAnyModifiers() || UsesArrowKeys(target)) {
        event.Skip();
        return;
    }
    // There is no Skip on this path, so the arrow is used up even when the move is refused.
    OnMoveSelected(key);
}

void DrillFrame::OnMoveSelected(int keyCode) {
    if (_panelMain != nullptr && _panelMain->GetViewMode() == cdz::kViewPrintLayout) {
        return;
    }
    // Moves are accepted only at count 0 of the subset; anywhere later the bell rings and nothing
    // changes.
    if (_sets->GetCountInCurrentSubset() != 0) {
        wxBell();
        return;
    }
    const FieldView& field = FieldView::Get();
    // One key press moves by a tenth of the value of the minor grid step, taken separately for
    // each axis: a step of 25 gives an offset of 2.5.
    const float x = field.GetMinorGridStep(0) / 10.0f;
    const float y = field.GetMinorGridStep(1) / 10.0f;
    VECTOR3 offset;
    switch (keyCode) {
        case WXK_LEFT:
            offset = VECTOR3(-x, 0.0f, 0.0f);
            break;
        case WXK_RIGHT:
            offset = VECTOR3(x, 0.0f, 0.0f);
            break;
        case WXK_UP:
            // Up is positive y and Down is negative, the reverse of window coordinates.
            offset = VECTOR3(0.0f, y, 0.0f);
            break;
        case WXK_DOWN:
            offset = VECTOR3(0.0f, -y, 0.0f);
            break;
        default:
            // OnCharHook lets only the four arrows through, so this is reached only if another
            // caller passes a different key.
            wxLogError("DrillFrame::OnMoveSelected: Incorrect keyCode=%d", keyCode);
            return;
    }
    prv_EditSelection([&] { _performers->MoveSelected(offset); }, [&] { _sets->MoveSelectedForms(offset); });
}

void DrillFrame::OnDeleteSelectedPerformers(wxCommandEvent&) {
    DeleteSelectedPerformers();
    RefreshViews();
}
