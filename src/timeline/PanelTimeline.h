#pragma once

#include "foundation/DrillTimeline.h"
#include "timeline/PerformanceEventRect.h"
#include "foundation/SetCountPosition.h"
#include "sets/SetCountRange.h"
#include "widgets/ToolPanel.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <memory>
#include <utility>
#include <vector>

class PerformanceEventCount;
class PerformanceEventRect;
class Timeline;
class wxBoxSizer;
class TimelineRecord;
class myStaticText;
class myToggleButton;
class myToggleButton2State;
class wxSkinSlider;

// The timeline pane: lays the sets, subsets and counts out on a line of time
// (from the tempos, or from set times taken from the music), keeps the stack of
// playback ranges and the position marker, and holds the playback switches.
class PanelTimeline : public ToolPanel, public DrillTimeline {
public:
    // One end of a playback range and its lock.
    struct RangeEnd {
        SetCountPosition position;
        bool locked = false;
        int markerX = 0;
    };
    struct PlaybackRange {
        RangeEnd start;
        RangeEnd end;
    };

    // Without a parent no window is made: the model works alone.
    explicit PanelTimeline(wxWindow* parent = nullptr);
    ~PanelTimeline() override;
    // Tallies are stale after any change of position, range or drill.
    void SetEventsStale() {
        _eventsStale = true;
        _idleSet = 1;
    }

    void Reset();
    // Shows the tips and the event rows' labels in the interface language now in use.
    void ShowInterfaceLanguage();

    // Conversions between timeline x and milliseconds on the current zoom and scroll.
    int GetPositionAtTime(long ms) const;
    long GetTimeAtPosition(int x) const;
    long PixelsToMs(int dx) const;
    // Zoom-1 units from time 0 to x.
    int PositionToZoomUnits(int x) const;

    // Layout of sets, subsets and counts; the marker and range markers follow.
    void CalculateSetAndCount() override;
    long GetTimeAtSetAndCount(int set, int count) const override;
    // Snaps x to the nearest count and names it (count within the subset).
    int FindClosestCountPos(int x, int& set, int& subset, int& count) const;
    int FindClosestCountIndex(int x) const;

    // Set times taken from the music, and the tempos they give.
    void CalculateTempoForSet(int set) override;
    void CalculateAllTempos() override;
    void InsertSetTime(int set, long ms) override;
    void InsertSetTimeAt(int set, int count) override;
    void PrependSetTime() override;
    void DeleteSetTime(int set) override;
    bool SetSetTime(int set, long ms) override;
    void ApplySetTimes();
    bool IsUsingMusicTempo() const override { return _useMusicTempo; }
    bool HasUnappliedSetTimes() const { return _unappliedSetTimes; }
    void SetUseMusicTempo(bool on) override { _useMusicTempo = on; }
    void ClearMusic();
    const std::vector<long>& GetSetTimes() const { return _setTimes; }
    // The music-sync dialog records into the list itself; until it applies them the times are unapplied.
    std::vector<long>& EditSetTimes() { return _setTimes; }
    void MarkSetTimesUnapplied() { _unappliedSetTimes = true; }
    long GetMusicOffset() const { return _musicOffset; }

    // The current position.
    void SetCurrentPosition(int set, int count) override { MoveCursorTo(set, count); }
    void MoveCursorTo(int set, int count);
    long GetCurrentTime() const override { return _currentTime; }
    void KeepCursorVisible() override;
    int GetShowWidth();

    // Playback ranges.
    void PushPlaybackRange() override;
    void PopPlaybackRange() override;
    PlaybackRange& GetPlaybackRangeTop() { return _playbackRanges.back(); }
    PlaybackRange GetPlaybackRangeCopy() const { return _playbackRanges.back(); }
    size_t GetPlaybackRangeDepth() const { return _playbackRanges.size(); }
    SetCountPosition GetPlaybackStart() const override { return _playbackRanges.back().start.position; }
    SetCountPosition GetPlaybackEnd() const override { return _playbackRanges.back().end.position; }
    bool GetPlaybackRangeLock(int end) const;
    // The range that open tools work on.
    SetCountRange& GetPlaybackRange() { return _toolRange; }
    void LockPlaybackRange(int end, bool lock);
    void UpdatePlaybackRange() override;
    void SetRangeMarkers(PlaybackRange& range) const;
    // The tool range's markers: the start's just left of its count, the end's at it.
    void SetRangeMarkers(SetCountRange& range) const;
    // With keep-counts on, each end of the tool range goes to the start of its subset; then the tool hears of it.
    void ValidateSelectedRange();

    // Switches read during playback.
    bool IsLooping() const override { return _loopPlayback; }
    void SetLoopPlayback(bool on);
    bool IsMetronomeOn() const override { return _metronomeOn; }
    void SetMetronomeOn(bool on);
    void SetSpeedButtons(int speed);
    bool IsFocusRowShown(int row) const override { return _showFocusRow[row == 0 ? 0 : 1]; }
    // Gives each subset's focus cells their extent between its flag and the next.
    void MoveSectionHighlighters();
    // A click on a focus cell (id 1208 primary, 1209 secondary; the cell's focus
    // record as client data) opens the chooser of group names beside it.
    void OnFocus1(wxCommandEvent& event);
    // A name chosen in the chooser becomes that focus.
    void OnListBoxFocus(wxCommandEvent& event);
    void OnPrimaryFocusToggle(wxCommandEvent& event);
    void OnSecondaryFocusToggle(wxCommandEvent& event);
    void OnPlaybackStarted() override;
    void OnPlaybackStopped() override;
    // The navigation and editing buttons; Play, Loop, Expand, Zoom, the focus
    // switches, the metronome and the volume stay usable during playback.
    void EnableControls(bool enable);
    // Every line of the pane shows the top line of the tool panels' fade.
    void PaintBackground(wxDC& dc) override;

    // Zoom (pixels per 25 ms, 0.05 to 10) about a timeline x, and scrolling.
    // Steps of 5 % (10 % with Ctrl held); the time under the anchor stays under it.
    void ZoomAt(float steps, int anchorX);
    double GetZoom() const { return _zoom; }
    int GetScrollOffset() const { return _scrollOffset; }
    void SetScrollOffset(int x);
    // Places zoom-1 unit u at window x, not beyond the scroll limit.
    void ScrollTo(double u, int x);
    // The largest scroll offset: time 0 stays near the left edge, unless music
    // set times put the first set left of it, which must stay reachable.
    int GetScrollLimit() const;
    // With shift, ms is taken off every set time from index (0-based) on; the layout follows.
    void ShiftSetTimesFrom(int index, long ms, bool shift);
    // Both ends of the playback range go to the starts of their subsets.
    void SnapPlaybackRange();

    // Set flags may be dragged only while the time line is unlocked.
    void LockTimeline(bool lock);
    bool IsTimelineUnlocked() const { return _timelineUnlocked; }
    bool IsSnapToCount() const { return _snapToCount; }
    void SetSnapToCount(bool on);
    bool IsAdjustFollowing() const { return _adjustFollowing; }
    void SetAdjustFollowing(bool on);
    // The label of a set or subset flag at x.
    static wxRect GetSetFlagRect(bool isSet, int x, int rowOffset) {
        return wxRect(x, (isSet ? 14 : 16) + rowOffset, 24, 11);
    }
    // The music's length in ms (the show's when no music is loaded), and where its bar was drawn.
    long GetMusicLength() const;
    // Music is loaded: the timeline shows its bar, name and length from the load on.
    bool HasMusic() const;
    void SetMusicBarRect(const wxRect& rect) { _musicBarRect = rect; }
    const wxRect& GetMusicBarRect() const { return _musicBarRect; }
    // The music's name and length as last drawn on its bar.
    void SetMusicLabel(const wxString& text) { _musicLabel = text; }
    const wxString& GetMusicLabel() const { return _musicLabel; }
    // Where that label was drawn; empty when no gap of the ruler could hold it.
    void SetMusicLabelRect(const wxRect& rect) { _musicLabelRect = rect; }
    const wxRect& GetMusicLabelRect() const { return _musicLabelRect; }
    int GetHalfWidth() const { return GetTimelineWidth() / 2; }
    Timeline* GetTimelineView() const { return _timeline; }

    const std::vector<int>& GetSetPositions() const { return _setPositions; }
    const std::vector<int>& GetSubsetPositions() const { return _subsetPositions; }
    const std::vector<int>& GetCountPositions() const { return _countPositions; }
    int GetPositionMarkerX() const { return _positionMarkerX; }
    // Client width of the time line (the view's, or a width given to the model alone).
    int GetTimelineWidth() const;
    void SetTimelineWidth(int width) { _modelWidth = width; }

    // The drill file's record of the timeline.
    void LoadRecord(const TimelineRecord& record);
    void SaveRecord(TimelineRecord& record) const;

    // Event tallies behind the event rows: one per count where the selected
    // performers (or everyone, with none selected) have count events.
    void ClearSelectedEvents();
    void ClearEventCounts();
    void RemoveEventsOfSet(int set);
    void CreateEventCountsForSet(int set, bool replace);
    // Rebuilds every tally when they are stale.
    void RecalculateEventCounts();
    // Rebuilds one set's tallies per idle event while the event editor is open.
    void OnIdleRebuild();
    void CalculatePerformanceEventPositions();
    const std::vector<std::unique_ptr<PerformanceEventCount>>& GetEventCounts() const { return _eventCounts; }
    const std::vector<PerformanceEventRect*>& GetSelectedEventRects() const { return _selectedEventRects; }
    // Selects a flag (adding to the selection, or alone), or with toggle flips it.
    void SelectEventRect(PerformanceEventRect* rect, bool add, bool toggle);
    PerformanceEventRect* HitTestEventRect(const wxPoint& point);
    // The count events of the selected flags are deleted from their performers.
    void DeleteSelectedEvents();
    // Dragging the selected flags to other counts: copies follow the mouse, the
    // drop moves the events of their performers.
    void StartDraggingEvents(int x);
    void MoveDraggedEvents(int x);
    void DropDraggedEvents();
    void CancelDraggedEvents() { _draggedEventCopies.clear(); }
    bool IsDraggingEvents() const { return !_draggedEventCopies.empty(); }
    const std::vector<PerformanceEventRect>& GetDraggedEventCopies() const { return _draggedEventCopies; }
    bool IsEventEditorExpanded() const { return _eventEditorExpanded; }
    void SetEventEditorExpanded(bool expanded);
    // The row (0 to 7) of an event kind's flags, -1 for an unknown kind.
    static int GetEventRow(const std::string& key);

    DrillTimeline::Layout GetLayout() const override;
    void SetLayout(const DrillTimeline::Layout& layout) override;

private:
    void prv_BuildControls();
    // A picture button of the playback row or the tool rows, or a switch of the tool rows.
    wxWindow* prv_CreateButton(int id, const wxString& base, const wxString& hoverSuffix, const char* tip);
    myToggleButton* prv_CreateEventButton(int id, const char* tip, const wxString& base);
    void prv_SetSwitch(myToggleButton* button, bool on);
    void prv_OnPlay(wxCommandEvent& event);
    void prv_OnLoop(wxCommandEvent& event);
    void prv_OnMetronome(wxCommandEvent& event);
    void prv_OnSpeed(wxCommandEvent& event);
    void prv_OnVolume(wxCommandEvent& event);
    void prv_OnCommand(wxCommandEvent& event);
    void prv_OnExpand(wxCommandEvent& event);
    void prv_OnIdle(wxIdleEvent& event);
    void prv_Refocus();
    void prv_RefreshView();
    // Where a count sits along the timeline, for the range markers.
    int prv_MarkerX(const SetCountPosition& position) const;

    double _zoom = 0.5;
    int _scrollOffset = 25;
    int _positionMarkerX = 35;
    long _currentTime = 0;
    long _showLength = 0;
    long _musicOffset = 0;
    // The loaded music's length as its file tells it, kept for that file.
    mutable wxString _lengthFile;
    mutable long _fileLength = 0;
    wxString _musicLabel;
    wxRect _musicLabelRect;
    // Whether the last paint knew of loaded music: a load repaints the timeline.
    bool _musicShown = false;
    std::vector<PlaybackRange> _playbackRanges;
    SetCountRange _toolRange;
    bool _useMusicTempo = false;
    bool _unappliedSetTimes = false;
    bool _metronomeOn = false;
    bool _loopPlayback = false;
    bool _snapToCount = false;
    bool _timelineUnlocked = false;
    bool _adjustFollowing = true;
    wxRect _musicBarRect;
    bool _showFocusRow[2] = {true, true};
    int _modelWidth = 800;
    std::vector<int> _setPositions;
    std::vector<int> _subsetPositions;
    std::vector<int> _countPositions;
    std::vector<long> _setTimes;
    // The drill's music that could not be loaded: kept, so that a save does not drop it.
    wxString _unloadedMusicPath;

    std::vector<std::unique_ptr<PerformanceEventCount>> _eventCounts;
    std::vector<PerformanceEventRect*> _selectedEventRects;
    std::vector<PerformanceEventRect> _draggedEventCopies;
    int _dragStartCountIndex = 0;
    bool _eventEditorExpanded = false;
    bool _eventsStale = true;
    int _idleSet = 1;

    Timeline* _timeline = nullptr;
    wxBoxSizer* _timelineSizer = nullptr;
    myToggleButton2State* _expandButton = nullptr;
    myToggleButton2State* _playButton = nullptr;
    myToggleButton* _loopButton = nullptr;
    myToggleButton* _metronomeButton = nullptr;
    myToggleButton* _tortoiseButton = nullptr;
    myToggleButton* _hareButton = nullptr;
    myToggleButton* _adjustButton = nullptr;
    myToggleButton* _snapButton = nullptr;
    myToggleButton* _lockButton = nullptr;
    wxSkinSlider* _volume = nullptr;
    std::vector<wxWindow*> _editingButtons;
    // The tips and the event rows' labels, untranslated: each language change shows them anew.
    std::vector<std::pair<wxWindow*, const char*>> _tips;
    std::vector<std::pair<myStaticText*, const char*>> _rowLabels;
};
