#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <memory>
#include <vector>

class PanelTimeline;
class wxMediaEvent;
class UndoSingleton;
class UASetTimes;
class mySkinCheckBox;
class myPropertiesButtonHalf;
class myStaticText;

// Records where each set falls in the music: the user plays the music and
// presses the space bar at every set; each press adds a set time to the
// timeline's list, from which the timeline takes the sets' tempos. A strip of
// its own at the bottom shows the music, a time ruler, the set flags (which can
// be dragged) and the playback cursor. The music position is read on the
// program's clock, so playback, music and recording keep one time.
class DialogSyncMusic : public wxDialog {
public:
    // The ids of the dialog's buttons.
    enum ControlId : int { kCloseId = 0, kMoveId = 1, kPlayId = 104, kStopId = 106 };
    static constexpr int kStripHeight = 72;
    static constexpr int kDragNone = 0;
    static constexpr int kDragScrub = 1200;
    static constexpr int kDragFlag = 1203;

    DialogSyncMusic(PanelTimeline* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                    const wxSize& size, long style, const wxString& name = "dialogBox");
    ~DialogSyncMusic() override;

    // Appends a set time (ms) after dropping the passed ones; the list stays sorted.
    void AddSetTime(long ms);
    void PrunePassedSetTimes();
    void UpdateFlagPositions();
    void Zoom(double steps, int x);
    void DragSetFlag(int x);
    void Undo();
    void Redo();

    // The music's position in ms: while playing, where it started plus the time passed on the clock.
    long GetMusicPosition() const;
    bool IsPlaying() const { return _playing; }

    void OnButtonPlay(wxCommandEvent& event);
    void OnButtonStop(wxCommandEvent& event);
    void OnButtonClose(wxCommandEvent& event);
    void OnButtonMove(wxCommandEvent& event);
    void OnCheckLockSets(wxCommandEvent& event);
    void OnCheckAlignFollowing(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void LeftMouseDown(wxMouseEvent& event);
    void LeftMouseUp(wxMouseEvent& event);
    void RightMouseDown(wxMouseEvent& event);
    void MouseMotion(wxMouseEvent& event);
    void MouseWheel(wxMouseEvent& event);

    int PixelAt(long ms) const { return static_cast<int>(ms * _zoom / 25.0 + _scroll); }
    long TimeAt(int x) const { return x > _scroll ? static_cast<long>((x - _scroll) * 25.0 / _zoom) : 0; }
    double GetZoom() const { return _zoom; }
    int GetScroll() const { return _scroll; }
    int GetStripTop() const;
    const std::vector<int>& GetFlagPositions() const { return _flagPositions; }
    int GetDragMode() const { return _dragMode; }
    mySkinCheckBox* GetLockSets() const { return _checkLockSets; }
    mySkinCheckBox* GetAlignFollowing() const { return _checkAlignFollowing; }
    UndoSingleton* GetUndoStack() const { return _undoStack.get(); }

private:
    // The strip's rows and the music bar, as wide as the dialog when it opens; painting tiles them.
    void prv_BuildStripImages();
    void prv_KeepCursorVisible();
    void prv_RepaintTimeline();
    void prv_SeekTo(long ms);
    // The Stop steps, when the music has played to its end.
    void prv_EndRecording();
    void prv_OnMusicFinished(wxMediaEvent& event);
    // The recorded times applied: the sets take their tempos from them.
    void prv_ApplyRecording();
    // The changes since the last step become one step of the drill's undo list.
    void prv_CommitStep();
    // At closing: the last step, or the drill given back as it was when nothing changed.
    void prv_Finish();

    PanelTimeline* _timeline;
    double _zoom = 0.5;
    int _scroll = 25;
    wxPoint _pressPoint;
    wxPoint _lastMotion;
    int _pressScroll = 0;
    int _grabOffset = 0;
    int _dragSet = 0;
    int _previousX = 0;
    long _flagTime = 0;
    int _dragMode = kDragNone;
    int _cursorX = 0;
    long _recordFrom = -1;
    bool _lockSets = false;
    bool _alignFollowing = false;
    std::vector<int> _flagPositions;
    // The music's position when stopped, or where it was when it last started.
    long _position = 0;
    long long _playClock = 0;
    bool _playing = false;
    bool _listensToMusic = false;
    // The flag drags of this dialog alone, apart from the drill's undo list.
    std::unique_ptr<UndoSingleton> _undoStack;
    // The drill before the changes not yet on its undo list, and just after the dialog filled in
    // the sets' times on opening (null when the drill had times of its own).
    std::unique_ptr<UASetTimes> _step;
    std::unique_ptr<UASetTimes> _seeded;
    bool _finished = false;
    wxBitmap _stripImage;
    wxBitmap _musicBarImage;
    myPropertiesButtonHalf* _buttonMove = nullptr;
    myPropertiesButtonHalf* _buttonPlay = nullptr;
    myPropertiesButtonHalf* _buttonStop = nullptr;
    myPropertiesButtonHalf* _buttonClose = nullptr;
    mySkinCheckBox* _checkLockSets = nullptr;
    mySkinCheckBox* _checkAlignFollowing = nullptr;
};
