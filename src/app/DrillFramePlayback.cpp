// The frame's playback commands: play the range or the whole show, stop, loop,
// the two speeds, and loading the music.
#include "app/DrillFrame.h"

#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "timeline/DrillMediaCtrl.h"
#include "app/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "view/CommandIds.h"

#include <wx/filedlg.h>
#include <wx/tglbtn.h>
#include <wx/log.h>
#include <wx/utils.h>

// Ties the playback ids to their handlers, with the menu, button and toggle-button events bound
// separately because each control type sends its own event. The play handlers end in OnPlayRange,
// which starts the performer list, and the update handler reads the state back to set checks and
// enabling. Where two ids are given, the binding covers every id from the first to the second, so
// the order of these constants in their header matters: a new id placed between them would reach
// the same handler.
void DrillFrame::prv_BindPlaybackCommands() {
    Bind(wxEVT_MENU, &DrillFrame::OnPlayAll, this, cdz::kCmdPlayAll);
    Bind(wxEVT_MENU, &DrillFrame::OnPlayRange, this, cdz::kCmdPlayRange);
    Bind(wxEVT_BUTTON, &DrillFrame::OnPlayRange, this, cdz::kCmdPlayRange);
    Bind(wxEVT_MENU, &DrillFrame::OnStopPlayback, this, cdz::kCmdStopPlayback);
    Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnStopPlayback, this, cdz::kCmdStopPlayback);
    Bind(wxEVT_MENU, &DrillFrame::OnLoop, this, cdz::kCmdLoop);
    Bind(wxEVT_MENU, &DrillFrame::OnPlaybackSpeed, this, cdz::kCmdTurtleSpeed, cdz::kCmdBunnySpeed);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdatePlaybackCommands, this, cdz::kCmdPlayRange, cdz::kCmdPlayAll);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdatePlaybackCommands, this, cdz::kCmdTurtleSpeed, cdz::kCmdLoop);
    Bind(wxEVT_MENU, &DrillFrame::OnLoadMedia, this, cdz::kCmdLoadMedia);
}

// The media control is a single shared instance; it gets this frame as its parent here, and
// OnLoadMedia later loads into that same instance.
void DrillFrame::prv_CreateMediaCtrl() {
    DrillMediaCtrl::Instance()->SetParentWindow(this);
}

void DrillFrame::OnPlayRange(wxCommandEvent& /*event*/) {
    PerformerListSingleton::GetInstance()->StartPlayback();
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

// Plays from the start of set 1 to the first count of the last set: with 5 sets the range runs
// from (1, 0, 0) to (5, 0, 0). While a run is already going no second range is pushed, so pushes
// do not pile up when the command is repeated.
void DrillFrame::OnPlayAll(wxCommandEvent& event) {
    if (_panelTimeline != nullptr && !PerformerListSingleton::GetInstance()->IsPlaying()) {
        // A range of its own for the run; stopping gives the user's range back.
        _panelTimeline->PushPlaybackRange();
        // This is a reference to the range just pushed, so the positions written below change the
        // run's own range and leave the user's beneath it.
        PanelTimeline::PlaybackRange& range = _panelTimeline->GetPlaybackRangeTop();
        range.start.position = SetCountPosition(1, 0, 0);
        range.end.position = SetCountPosition(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 0, 0);
        _panelTimeline->LockPlaybackRange(0, true);
        _panelTimeline->LockPlaybackRange(1, true);
    }
    // The range must be in place and locked by now, since this call starts the playback.
    OnPlayRange(event);
}

void DrillFrame::OnStopPlayback(wxCommandEvent& /*event*/) {
    PerformerListSingleton::GetInstance()->StopPlayback();
    // Set times still waiting in the timeline are applied only after playback has stopped, and
    // before the view is painted, so the view shows the result.
    if (_panelTimeline != nullptr && _panelTimeline->HasUnappliedSetTimes()) {
        _panelTimeline->ApplySetTimes();
    }
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

void DrillFrame::OnLoop(wxCommandEvent& event) {
    if (_panelTimeline != nullptr) {
        _panelTimeline->SetLoopPlayback(event.IsChecked());
    }
}

void DrillFrame::OnPlaybackSpeed(wxCommandEvent& event) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    // The buttons and the speed count differently. Turtle is button 0 with speed 1, bunny is
    // button 1 with speed 2, and unchecking either gives button value 2 with speed 0.
    int buttons = 2;
    int speed = 0;
    if (event.IsChecked()) {
        buttons = event.GetId() == cdz::kCmdTurtleSpeed ? 0 : 1;
        speed = event.GetId() == cdz::kCmdTurtleSpeed ? 1 : 2;
    }
    if (_panelTimeline != nullptr) {
        _panelTimeline->SetSpeedButtons(buttons);
    }
    performers->SetPlaybackSpeed(speed);
}

void DrillFrame::OnUpdatePlaybackCommands(wxUpdateUIEvent& event) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    switch (event.GetId()) {
        case cdz::kCmdPlayRange:
        case cdz::kCmdPlayAll:
            // A single set leaves nothing to play, as the start and the end would both be (1, 0,
            // 0); two sets are the least.
            event.Enable(DrillSetListSingleton::GetInstance()->GetNumberOfSets() > 1);
            break;
        case cdz::kCmdTurtleSpeed:
            event.Check(performers->GetPlaybackSpeed() == 1);
            break;
        case cdz::kCmdBunnySpeed:
            event.Check(performers->GetPlaybackSpeed() == 2);
            break;
        case cdz::kCmdLoop:
            event.Check(_panelTimeline != nullptr && _panelTimeline->IsLooping());
            break;
        default:
            break;
    }
}

void DrillFrame::OnLoadMedia(wxCommandEvent& /*event*/) {
    // Playback stops before the dialog opens, so it stays stopped even when the user cancels.
    PerformerListSingleton::GetInstance()->StopPlayback();
    const wxString path = PromptOver(this)->ChooseFile(
        _("Choose a music file to open"), cdz::misc::GetMusicDir(false), wxEmptyString,
        "MP3 (*.mp3)|*.mp3|WAV (*.wav)|*.wav|All Files (*.*)|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) {
        wxLogStatus("DrillFrame::OnLoadMedia User canceled.");
        return;
    }
    wxBusyCursor busy;
    wxLogStatus("DrillFrame::OnLoadMedia Media Path: %s", path);
    wxString error;
    if (!DrillMediaCtrl::Instance()->Load(path, &error)) {
        wxLogStatus("DrillFrame::OnLoadMedia Media Not loaded successfully");
        // The drill plays on without music; the user learns why.
        PromptOver(this)->ShowMessage(wxString(_("The music could not be loaded:")) + "\n" + path + "\n" + error,
                                      _("Load Music"), wxOK | wxICON_ERROR);
        return;
    }
    // The path is recorded only after a successful load, so a failed one leaves the segment's
    // earlier path alone. Without a current segment the music is loaded but no path is stored.
    if (ProductionSegment* segment = _productionInfo.GetSegment(cdz::kCurrentSegment)) {
        segment->SetMusicPath(path);
    }
    wxLogStatus("DrillFrame::OnLoadMedia Media Loaded successfully");
}
