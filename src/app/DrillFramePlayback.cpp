// The frame's playback commands: play the range or the whole show, stop, loop,
// the two speeds, and loading the music.
#include "app/DrillFrame.h"

#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "timeline/DrillMediaCtrl.h"
#include "timeline/PanelMain.h"
#include "timeline/PanelTimeline.h"

#include <wx/filedlg.h>
#include <wx/tglbtn.h>
#include <wx/log.h>
#include <wx/utils.h>

void DrillFrame::prv_BindPlaybackCommands() {
    Bind(wxEVT_MENU, &DrillFrame::OnPlayAll, this, 105);
    Bind(wxEVT_MENU, &DrillFrame::OnPlayRange, this, 104);
    Bind(wxEVT_BUTTON, &DrillFrame::OnPlayRange, this, 104);
    Bind(wxEVT_MENU, &DrillFrame::OnStopPlayback, this, 106);
    Bind(wxEVT_TOGGLEBUTTON, &DrillFrame::OnStopPlayback, this, 106);
    Bind(wxEVT_MENU, &DrillFrame::OnLoop, this, 1221);
    Bind(wxEVT_MENU, &DrillFrame::OnPlaybackSpeed, this, 1219, 1220);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdatePlaybackCommands, this, 104, 105);
    Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdatePlaybackCommands, this, 1219, 1221);
    Bind(wxEVT_MENU, &DrillFrame::OnLoadMedia, this, 1011);
}

void DrillFrame::prv_CreateMediaCtrl() {
    DrillMediaCtrl::Instance()->SetParentWindow(this);
}

void DrillFrame::OnPlayRange(wxCommandEvent& /*event*/) {
    PerformerListSingleton::GetInstance()->StartPlayback();
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

void DrillFrame::OnPlayAll(wxCommandEvent& event) {
    if (_panelTimeline != nullptr && !PerformerListSingleton::GetInstance()->IsPlaying()) {
        // A range of its own for the run; stopping gives the user's range back.
        _panelTimeline->PushPlaybackRange();
        PanelTimeline::PlaybackRange& range = _panelTimeline->GetPlaybackRangeTop();
        range.start.position = SetCountPosition(1, 0, 0);
        range.end.position = SetCountPosition(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 0, 0);
        _panelTimeline->LockPlaybackRange(0, true);
        _panelTimeline->LockPlaybackRange(1, true);
    }
    OnPlayRange(event);
}

void DrillFrame::OnStopPlayback(wxCommandEvent& /*event*/) {
    PerformerListSingleton::GetInstance()->StopPlayback();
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
    int buttons = 2;
    int speed = 0;
    if (event.IsChecked()) {
        buttons = event.GetId() == 1219 ? 0 : 1;
        speed = event.GetId() == 1219 ? 1 : 2;
    }
    if (_panelTimeline != nullptr) {
        _panelTimeline->SetSpeedButtons(buttons);
    }
    performers->SetPlaybackSpeed(speed);
}

void DrillFrame::OnUpdatePlaybackCommands(wxUpdateUIEvent& event) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    switch (event.GetId()) {
        case 104:
        case 105:
            event.Enable(DrillSetListSingleton::GetInstance()->GetNumberOfSets() > 1);
            break;
        case 1219:
            event.Check(performers->GetPlaybackSpeed() == 1);
            break;
        case 1220:
            event.Check(performers->GetPlaybackSpeed() == 2);
            break;
        case 1221:
            event.Check(_panelTimeline != nullptr && _panelTimeline->IsLooping());
            break;
        default:
            break;
    }
}

void DrillFrame::OnLoadMedia(wxCommandEvent& /*event*/) {
    PerformerListSingleton::GetInstance()->StopPlayback();
    const wxString path = PromptService::Get().ChooseFile(
        this, _("Choose a music file to open"), cdz::misc::GetMusicDir(false), wxEmptyString,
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
        PromptService::Get().ShowMessage(wxString(_("The music could not be loaded:")) + "\n" + path + "\n" + error,
                                         _("Load Music"), wxOK | wxICON_ERROR, this);
        return;
    }
    if (ProductionSegment* segment = _productionInfo.GetSegment(-1)) {
        segment->SetMusicPath(path);
    }
    wxLogStatus("DrillFrame::OnLoadMedia Media Loaded successfully");
}
