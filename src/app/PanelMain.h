#pragma once

#include "foundation/Ids.h"
#include "performers/PlaybackOutput.h"
#include "timeline/Metronome.h"
#include "view/MainView.h"

#include <wx/panel.h>

class DrillPanel;
class DrillTimeline;
class GL_Window;

// The main panel around the field canvas and the print-layout page, and the
// playback step: each UpdateView takes the time (the music's position while it
// plays, the clock otherwise, fixed 33 ms steps in render mode), moves the
// performers there, sounds the metronome's due beats and repaints.
class PanelMain : public wxPanel, public PlaybackOutput, public MainView {
public:
    // Without a parent no window is made: the view mode and the playback step are kept.
    explicit PanelMain(wxWindow* parent = nullptr);
    ~PanelMain() override;

    void Initialize();
    wxWindow* GetViewWindow() override { return this; }
    int GetViewMode() const override { return _viewMode; }
    void SetViewMode(int mode) override;
    void SwitchView(int mode);
    void UpdateView() override;
    void Zoom(float step);
    GL_Window* GetGLWindow() override { return _glWindow; }
    DrillPanel* GetDrillPanel() override { return _drillPanel; }
    long long GetPlaybackTime() const { return _playbackTime; }
    Metronome& GetMetronome() { return _metronome; }
    // The timeline whose metronome switch the beats read.
    void SetTimeline(DrillTimeline* timeline) { _timeline = timeline; }

    bool IsRendering() const override { return _viewMode == cdz::kViewRender; }
    bool HasMusic() const override;
    void StartMusic(long long showMs) override;
    void StopMusic() override;
    void OnSetStarted(float tempo, int counts, long long lateMs) override;

private:
    GL_Window* _glWindow = nullptr;
    DrillPanel* _drillPanel = nullptr;
    DrillTimeline* _timeline = nullptr;
    int _viewMode = cdz::kView2D;
    long long _playbackTime = 0;
    Metronome _metronome;
};
