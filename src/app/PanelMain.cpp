#include "app/PanelMain.h"

#include "app/WindowPaintHold.h"

#include "foundation/Clock.h"
#include "foundation/Ids.h"
#include "performers/PerformerListSingleton.h"
#include "printing/DrillPanel.h"
#include "sets/DrillSetListSingleton.h"
#include "foundation/DrillTimeline.h"
#include "timeline/DrillMediaCtrl.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/sizer.h>

PanelMain::PanelMain(wxWindow* parent) {
    PerformerListSingleton::GetInstance()->SetPlaybackOutput(this);
    if (parent == nullptr) {
        return;
    }
    Create(parent, cdz::kPanelMainId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel");
    _glWindow = new GL_Window(this, GL_Window::DefaultAttributes(), -1, wxPoint(0, 0), wxSize(800, 600),
                              wxCLIP_CHILDREN | wxBORDER_NONE, "myGLCanvas");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(_glWindow, 1, wxEXPAND);
    _drillPanel = new DrillPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "drillPanel");
    _drillPanel->Hide();
    sizer->Add(_drillPanel, 1, wxEXPAND);
    SetSizer(sizer);
}

PanelMain::~PanelMain() {
    if (PerformerListSingleton::HasInstance()) {
        PerformerListSingleton::GetInstance()->SetPlaybackOutput(nullptr);
    }
}

void PanelMain::Initialize() {
    wxLogStatus("PanelMain::Initialize");
    if (_glWindow == nullptr) {
        return;
    }
    // The window is painted once, after the first set is in place. Painted while the
    // canvas comes up, it would be painted again right after, and each time the display
    // server makes, clears and copies a buffer the size of the window.
    const WindowPaintHold paintOnce(wxGetTopLevelParent(this));
    // A context can be made current only once the canvas is really on screen.
    for (int i = 0; i < 100 && !_glWindow->IsShownOnScreen(); ++i) {
        wxTheApp->Yield(true);
    }
    wxTheApp->Yield(true);
    _glWindow->InitGL();
    Gui::Instance()->InitGL();
    // Centre the 2D view on the field now that the canvas knows its size.
    _glWindow->GetCamera()->LookAt(VECTOR3(0, 0, 0), VECTOR3(0, 0, 0));
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->AddNewSet(8, -1, false, true);
    sets->SetCurrentSetAndCount(1, 0);
    wxLogStatus("PanelMain::Initialize Done.");
}

void PanelMain::SetViewMode(int mode) {
    _viewMode = mode == cdz::kViewCloseUp ? cdz::kView3D : mode;
    if (_glWindow == nullptr || mode == cdz::kViewRender || mode == cdz::kViewPrintLayout) {
        return;
    }
    _glWindow->SetCameraMode(mode == cdz::kView3D || mode == cdz::kViewCloseUp ? mode : cdz::kView2D);
    Gui::Instance()->CreateField();
}

void PanelMain::SwitchView(int mode) {
    if (_glWindow != nullptr) {
        if (mode == cdz::kViewPrintLayout) {
            _glWindow->Hide();
            _drillPanel->Show();
        } else if (mode >= cdz::kView3D && mode <= cdz::kViewCloseUp) {
            _drillPanel->Hide();
            _glWindow->Show();
        }
    }
    SetViewMode(mode);
    if (GetSizer() != nullptr) {
        Layout();
    }
    UpdateView();
}

void PanelMain::UpdateView() {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    if (performers->IsPlaying()) {
        bool fromMusic = false;
        if (_viewMode == cdz::kViewRender) {
            _playbackTime += 33;
        } else {
            DrillMediaCtrl* music = DrillMediaCtrl::HasInstance() ? DrillMediaCtrl::Instance() : nullptr;
            if (music != nullptr) {
                music->PollDelayedPlay();
            }
            if (music != nullptr && music->IsPlaying()) {
                _playbackTime = music->Tell();
                fromMusic = true;
            } else {
                _playbackTime = Clock::Get().Now();
            }
        }
        // Beats due before this step (the last of a run among them), then the
        // count-1 beat of a set this step enters.
        const bool switchOn = _timeline != nullptr && _timeline->IsMetronomeOn();
        _metronome.Poll(Clock::Get().Now(), switchOn);
        performers->update(_playbackTime, fromMusic);
        _metronome.Poll(Clock::Get().Now(), switchOn && performers->IsPlaying());
    }
    if (_glWindow != nullptr) {
        if (_viewMode == cdz::kViewPrintLayout) {
            performers->RefreshDrillPanel();
        } else {
            _glWindow->Refresh(false);
            _glWindow->Update();
        }
    }
}

void PanelMain::Zoom(float step) {
    if (_glWindow != nullptr &&
        (_viewMode == cdz::kView3D || _viewMode == cdz::kView2D || _viewMode == cdz::kViewRender)) {
        _glWindow->Zoom(step);
    }
}

bool PanelMain::HasMusic() const { return DrillMediaCtrl::HasInstance() && DrillMediaCtrl::Instance()->IsLoaded(); }

void PanelMain::StartMusic(long long showMs) {
    DrillMediaCtrl* music = DrillMediaCtrl::Instance();
    if (showMs >= 0) {
        music->Seek(showMs, wxFromStart);
        music->Play();
    } else {
        music->DelayedPlay(-showMs);
    }
}

void PanelMain::StopMusic() {
    _metronome.Stop();
    if (DrillMediaCtrl::HasInstance()) {
        DrillMediaCtrl* music = DrillMediaCtrl::Instance();
        music->CancelDelayedPlay();
        if (music->HasWindow()) {
            music->Stop();
        }
    }
}

void PanelMain::OnSetStarted(float tempo, int counts, long long lateMs) {
    // The beats are laid on the clock from the count's own time, not from the late step that saw it.
    _metronome.Start(Clock::Get().Now() - lateMs, tempo, counts);
}
