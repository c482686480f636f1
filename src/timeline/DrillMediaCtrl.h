#pragma once

#include <wx/mediactrl.h>
#include <wx/string.h>

// The one music control of the program: loads the drill's music after checking
// that the file is there and is audio (the media back end accepts any name), and
// starts it late when playback begins before the music does. The late start is
// polled on the playback step against the program's clock, so that one clock
// drives playback, music and metronome.
class DrillMediaCtrl : public wxMediaCtrl {
public:
    static DrillMediaCtrl* Instance();
    static bool HasInstance();
    static void DeleteInstance();

    // Gives the control its window (the frame's child, id 207); false when the back end is missing.
    bool CreateWindow(wxWindow* parent);
    // The window is made on the first load, under this parent: starting the media
    // back end waits until music is wanted.
    void SetParentWindow(wxWindow* parent) { _parentWindow = parent; }
    bool HasWindow() const { return _hasWindow; }

    // Loads a music file; false with the reason in error when it is missing,
    // unreadable, not audio or refused by the back end.
    bool Load(const wxString& fileName, wxString* error = nullptr);
    // Forgets the music.
    void UnloadMedia();
    // Plays the music from its start delayMs from now on the clock, unless playback stops first.
    void DelayedPlay(long long delayMs);
    // Starts a late start whose time has come; called by every playback step.
    void PollDelayedPlay();
    bool HasDelayedPlay() const { return _delayedPlayAt >= 0; }
    void CancelDelayedPlay() { _delayedPlayAt = -1; }
    bool IsPlaying();

    bool IsLoaded() const { return _loaded; }
    // Loaded, or accepted by the back end and still loading: the drill has this music.
    bool HasMusicFile() const { return _loaded || _pending; }
    void SetLoaded(bool loaded) { _loaded = loaded; }
    const wxString& GetFileName() const { return _fileName; }

    // Why a file cannot be music, empty when it can: missing, unreadable, or of no audio kind known.
    static wxString CheckMusicFile(const wxString& path);

private:
    DrillMediaCtrl() = default;
    ~DrillMediaCtrl() override;
    void prv_OnLoaded(wxMediaEvent& event);

    bool _loaded = false;
    bool _pending = false;
    bool _hasWindow = false;
    wxWindow* _parentWindow = nullptr;
    wxString _fileName;
    long long _delayedPlayAt = -1;
};
