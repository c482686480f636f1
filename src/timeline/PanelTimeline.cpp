/*
 * Maps the show's sets and counts to pixels and milliseconds and runs the timeline pane with its
 * buttons, playback ranges, event flags and file record. CalculateSetAndCount is the hub: it
 * rebuilds the flag and count positions from tempos or stored set times, then moves the cursor,
 * the focus placements and the range markers. A change of zoom, scroll offset or set times shows
 * in the positions only once it has run. UpdatePlaybackRange marks the event tallies stale, and
 * they are rebuilt in idle time or by RecalculateEventCounts. Without a parent no windows are made
 * and the layout works as a plain model.
 */
#include "timeline/PanelTimeline.h"

#include "foundation/ToolHandOver.h"
#include "documents/MusicLink.h"
#include "documents/TimelineRecord.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ImageFile.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/PerformerFocus.h"
#include "sets/Subset.h"
#include "timeline/DrillMediaCtrl.h"
#include "timeline/MusicFileLength.h"
#include "widgets/myToggleButton.h"
#include "widgets/myToggleButton2State.h"
#include "timeline/ZoomButton.h"
#include "timeline/MyListBox.h"
#include "performers/Groups.h"
#include "performers/Group.h"
#include "widgets/myStaticText.h"
#include "widgets/wxSkinSlider.h"
#include "timeline/PerformanceEventRect.h"
#include "timeline/Timeline.h"
#include "performers/PerformanceEventCount.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "undo/UndoSingleton.h"
#include "undo/UACreatePerformerEvent.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UAMoveCountEvents.h"
#include "view/CommandIds.h"
#include "view/GUI.h"
#include "widgets/PictureFile.h"
#include "motion/CountControl.h"
#include "motion/CountEvent.h"
#include "motion/MotionControl.h"
#include "performers/PerformerSetData.h"
#include <wx/utils.h>

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/aui/framemanager.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/minifram.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
DrillSetListSingleton* TimelineSets() { return DrillSetListSingleton::GetInstance(); }

// Command ids the panel's buttons share with the frame's menus.
constexpr int kNextSet = cdz::kCmdNextSet;
constexpr int kPreviousSet = cdz::kCmdPreviousSet;
constexpr int kGoToStart = cdz::kCmdFirstSet;
constexpr int kGoToEnd = cdz::kCmdLastSet;
constexpr int kPlay = cdz::kCmdPlayRange;
constexpr int kAddSet = cdz::kCmdAddSet;
constexpr int kDeleteSet = cdz::kCmdDeleteSet;
constexpr int kCreateSubset = cdz::kCmdInsertSubset;
constexpr int kPrependSet = cdz::kCmdPrependSet;
constexpr int kLoop = cdz::kCmdLoop;
constexpr int kTortoise = cdz::kCmdTurtleSpeed;
constexpr int kHare = cdz::kCmdBunnySpeed;
// The ids from here on are handled by the panel itself, through the bindings made in
// prv_BuildControls.
constexpr int kMetronome = 1212;
constexpr int kAdjustFollowing = 1222;
constexpr int kSnap = 1205;
constexpr int kLock = 1223;
constexpr int kVolume = 1226;
constexpr int kExpand = 1201;
constexpr int kPrimaryFocus = 1210;
constexpr int kSecondaryFocus = 1211;

// The event rows from the top: kind key, type id.
struct EventRow {
    const char* key;
    int type;
};
// The order is the order on screen: GetEventRow returns the index, which gives a flag its height,
// and the labels in prv_BuildControls follow the same order.
constexpr EventRow kEventRows[] = {
    {"angleUpperBody", cdz::kEventAngleUpperBody},       {"equipmentChange", cdz::kEventEquipmentChange},
    {"equipmentTexture", cdz::kEventEquipmentTexture},   {"equipmentPose", cdz::kEventInstrumentPose},
    {"marchingTechnique", cdz::kEventMarchingTechnique}, {"uniformChange", cdz::kEventUniformChange},
    {"angleLowerBody", cdz::kEventAngleLowerBody},       {"animationEvent", cdz::kEventAnimation}};
}  // namespace

PanelTimeline::PanelTimeline(wxWindow* parent) {
    // The stack of ranges must hold at least one entry, because Reset and the range methods read
    // its last one without asking.
    _playbackRanges.emplace_back();
    Reset();
    if (parent == nullptr) {
        return;
    }
    CreatePanel(parent, false, wxSize(800, 110), wxTAB_TRAVERSAL | wxBORDER_NONE, "PanelTimeline");
    prv_BuildControls();
}

// The child windows still exist here, as the base class destroys them later, so ClearEventCounts
// can still reach the timeline to end its rubber band.
PanelTimeline::~PanelTimeline() { ClearEventCounts(); }

// Puts the values that belong to one drill back to their start. The positions are emptied, not
// rebuilt, so CalculateSetAndCount has to run once the sets are in place.
void PanelTimeline::Reset() {
    _zoom = 0.5;
    _scrollOffset = 25;
    _musicOffset = 0;
    _showLength = 0;
    _currentTime = 0;
    _positionMarkerX = _scrollOffset + 15;
    _useMusicTempo = false;
    _unappliedSetTimes = false;
    _metronomeOn = false;
    _loopPlayback = false;
    _snapToCount = false;
    _timelineUnlocked = false;
    _musicBarRect = wxRect();
    _showFocusRow[0] = _showFocusRow[1] = true;
    PlaybackRange& top = _playbackRanges.back();
    top = PlaybackRange();
    // The tool range's flags belong to the open tool; only its ends start again.
    _toolRange.SetStart(SetCountPosition(1, 0, 0));
    _toolRange.SetEnd(SetCountPosition(1, 0, 0));
    _toolRange.SetUnordered(true);
    ClearMusic();
    ClearEventCounts();
    _setPositions.clear();
    _subsetPositions.clear();
    _countPositions.clear();
    _setTimes.clear();
    prv_SetSwitch(_loopButton, false);
    prv_SetSwitch(_metronomeButton, false);
}

// ---- conversions

int PanelTimeline::GetPositionAtTime(long ms) const {
    // At zoom 1 a pixel stands for 25 ms. At the starting zoom of 0.5 and offset of 25, 1000 ms
    // lie at 25 + 40 * 0.5 = 45.
    return static_cast<int>(static_cast<float>(_scrollOffset) +
                            static_cast<float>(static_cast<double>(static_cast<float>(ms) / 25.0f) * _zoom));
}

// The inverse of GetPositionAtTime: with zoom 0.5 and offset 25, x = 45 gives 1000 ms. A place
// left of the offset gives a negative time, and one pixel at that zoom is 50 ms, so a time that
// goes through pixels loses precision.
long PanelTimeline::GetTimeAtPosition(int x) const {
    return _zoom == 0.0 ? 0 : static_cast<long>(static_cast<double>(x - _scrollOffset) / _zoom * 25.0);
}

long PanelTimeline::PixelsToMs(int dx) const {
    return _zoom == 0.0 ? 0 : static_cast<long>(static_cast<double>(dx) / _zoom * 25.0);
}

// Gives a place in units of 25 ms, which do not depend on the zoom. ZoomAt takes one before it
// changes the zoom and lets ScrollTo bring it back under the pointer.
int PanelTimeline::PositionToZoomUnits(int x) const {
    return _zoom == 0.0 ? 0 : static_cast<int>(static_cast<double>(x - _scrollOffset) / _zoom);
}

// ---- layout

void PanelTimeline::CalculateSetAndCount() {
    // Works in two passes: first one flag position per set, then the counts between neighbouring
    // flags and the start of each subset among them. The positions are pixels that already contain
    // zoom and scroll offset, which is why either change calls for a rebuild.
    DrillSetListSingleton* sets = TimelineSets();
    const int n = sets->GetNumberOfSets();
    _setPositions.clear();
    _subsetPositions.clear();
    _countPositions.clear();
    const double s = _scrollOffset;
    // The width of a set's move: 8 counts at tempo 120 last 8 * 500 ms, which is 160 units of 25
    // ms and 80 pixels at zoom 0.5. A tempo of 0 counts as 1 ms per count to avoid a division by
    // zero.
    auto widthOfCounts = [&](int set) {
        const float tempo = sets->GetTempo(set);
        const float msPerCount = tempo != 0.0f ? 60.0f / tempo * 1000.0f : 1.0f;
        return static_cast<double>(static_cast<float>(sets->GetCountsForSet(set)) * (msPerCount / 25.0f)) * _zoom;
    };
    for (int set = 1; set <= n; ++set) {
        int position = 0;
        // Under music tempo a stored time wins over the tempo. Sets beyond the stored times are
        // placed by tempo instead and their time is appended, so that afterwards each set has one.
        if (_useMusicTempo && set <= static_cast<int>(_setTimes.size())) {
            position = static_cast<int>(static_cast<double>(_setTimes[set - 1]) * _zoom / 25.0 + s);
        } else if (set == 1) {
            position = _scrollOffset;
            if (_useMusicTempo) {
                // The position equals the scroll offset here, so the time stored for set 1 is 0.
                _setTimes.push_back(GetTimeAtPosition(position));
            }
        } else {
            // A set begins where the one before it ends, hence the counts and tempo of the
            // previous set.
            position = static_cast<int>(static_cast<double>(_setPositions.back()) + widthOfCounts(set - 1));
            if (_useMusicTempo) {
                _setTimes.push_back(GetTimeAtPosition(position));
            }
        }
        _setPositions.push_back(position);
    }
    if (n >= 2) {
        // Count 0 of a set is the set's own picture: it stands at the set's flag, and the
        // counts of the move to the next set follow it.
        for (int j = 1; j < n; ++j) {
            const int counts = sets->GetCountsForSet(j);
            // The counts share the distance between two flags evenly. Each is worked out from the
            // flag rather than from its neighbour, so that cut fractions do not add up: 12 counts
            // over 80 pixels put count 7 at 46.
            const float step = counts != 0 ? static_cast<float>(_setPositions[j] - _setPositions[j - 1]) /
                                                 static_cast<float>(counts)
                                           : 0.0f;
            for (int k = 0; k < counts; ++k) {
                _countPositions.push_back(_setPositions[j - 1] + static_cast<int>(static_cast<float>(k) * step));
            }
            // The set's own counts have just been appended, so this is the index of its first one.
            // A subset starts there plus the counts of the subsets before it: after a subset of 8
            // counts the next starts at base + 8.
            const int base = static_cast<int>(_countPositions.size()) - counts;
            DrillSet* drillSet = sets->GetDrillSetAt(j);
            const int subsets = drillSet != nullptr ? drillSet->GetSubsetCount() : 1;
            int offset = 0;
            for (int l = 0; l < subsets; ++l) {
                if (l > 0) {
                    offset += sets->GetCountsForSubset(j, l - 1);
                }
                const int index = base + offset;
                if (index < 0 || index >= static_cast<int>(_countPositions.size())) {
                    wxLogError(l == 0 ? "PanelTimeline::CalculateSetAndCount: 1: countLoc < 0"
                                      : "PanelTimeline::CalculateSetAndCount: 2: countLoc < 0");
                    continue;
                }
                _subsetPositions.push_back(_countPositions[index]);
            }
        }
        // The last set adds a single position, its flag. Two sets of 8 counts and a final set
        // therefore make 17 positions, and an index into them is the count from the start of the
        // show.
        _countPositions.push_back(_setPositions[n - 1]);
        _subsetPositions.push_back(_countPositions.back());
    } else if (n == 1) {
        _subsetPositions.push_back(_setPositions[0]);
        _countPositions.push_back(_setPositions[0]);
    }
    // Skipped subsets would leave the list short, and MoveSectionHighlighters reads one entry per
    // subset.
    _subsetPositions.resize(sets->GetTotalSubsetCount(), 0);
    // The cursor, the focus placements and the markers are all looked up in the lists built above,
    // so they come last.
    MoveCursorTo(sets->GetCurrentSet(), sets->GetCurrentCount());
    MoveSectionHighlighters();
    SetRangeMarkers(_playbackRanges.back());
    SetRangeMarkers(_toolRange);
    prv_RefreshView();
}

// Gives the moment a count is reached, in milliseconds. Under music tempo it interpolates between
// stored set times; otherwise it adds up the sets before. MoveCursorTo takes the current time from
// here, and InsertSetTimeAt the time of a new set.
long PanelTimeline::GetTimeAtSetAndCount(int set, int count) const {
    DrillSetListSingleton* sets = TimelineSets();
    if (_useMusicTempo && !_setTimes.empty()) {
        const int times = static_cast<int>(_setTimes.size());
        // Set numbers start at 1 and the list at 0. Clamping lets a number outside the list use
        // the first or last stored time.
        auto at = [&](int s) { return _setTimes[std::clamp(s, 1, times) - 1]; };
        // A set is reached at its own time; its counts run from there to the next set's time.
        const int counts = sets->GetCountsForSet(set);
        if (count <= 0 || counts <= 0) {
            return at(set);
        }
        // Past the last timed set the previous set's span carries on.
        long span = 0;
        if (set < times) {
            span = at(set + 1) - at(set);
        } else if (times >= 2) {
            // If the previous set takes 4000 ms for 8 counts, a last set of 4 counts gets 2000 ms.
            const int previousCounts = std::max(1, sets->GetCountsForSet(times - 1));
            span = static_cast<long>(static_cast<double>(at(times) - at(times - 1)) / previousCounts * counts);
        }
        // With set times 4000 and 8000 and 8 counts, count 2 lies at 4000 + 4000 * 2 / 8 = 5000.
        return at(set) + static_cast<long>(static_cast<float>(span) * static_cast<float>(count) /
                                           static_cast<float>(counts));
    }
    // Tempo mode: from the tempos themselves, so that the time of a count does not
    // depend on how far the time line is zoomed.
    const int n = sets->GetNumberOfSets();
    if (n == 0) {
        return 0;
    }
    auto msPerCount = [&](int s) {
        const float tempo = sets->GetTempo(s);
        return tempo != 0.0f ? 60.0 / static_cast<double>(tempo) * 1000.0 : 1.0;
    };
    // A lone set is also the last one, so each of its counts is the start of the show.
    if (n == 1) {
        return 0;
    }
    // The last set has no counts of its own: every count of it is the moment it is reached.
    if (set >= n) {
        set = n;
        count = 0;
    } else if (set < 1) {
        set = 1;
    }
    // The show starts with the picture of set 1 (its count 0); count k lies k counts later.
    double start = 0.0;
    for (int s = 1; s < set; ++s) {
        start += sets->GetCountsForSet(s) * msPerCount(s);
    }
    // Rounding happens once, at the end. At tempo 130 a count lasts 461.54 ms, so 8 counts give
    // 3692, while counts rounded one by one would give 3696.
    return static_cast<long>(std::floor(start + count * msPerCount(set) + 0.5));
}

// Walks the subsets with i as a running index into the count positions and stops at the first
// count whose midpoint to the next one lies right of x. The result is that count's pixel position.
// The count handed back starts at the subset, not at the set, so callers that need the set's count
// convert it with GetSubsetStartCount.
int PanelTimeline::FindClosestCountPos(int x, int& set, int& subset, int& count) const {
    set = 1;
    subset = 0;
    count = 0;
    if (_countPositions.empty() || _subsetPositions.empty()) {
        wxLogError("PanelTimeline::FindClosestCountPos countPositions or subsetPositions are empty");
        return 0;
    }
    // At or left of the first flag the values set above stand: set 1, subset 0, count 0.
    if (x <= _subsetPositions.front()) {
        return _countPositions.front();
    }
    DrillSetListSingleton* sets = TimelineSets();
    const int positions = static_cast<int>(_countPositions.size());
    int i = 0;
    int s = 1;
    int u = 0;
    for (int n = 0; n < static_cast<int>(_subsetPositions.size()); ++n) {
        // The last set has no counts to walk over, matching the single position it gets in
        // CalculateSetAndCount.
        const int counts = s < sets->GetNumberOfSets() ? sets->GetCountsForSubset(s, u) : 0;
        for (int j = 0; j < counts && i + 1 < positions; ++j) {
            // With counts at 25 and 35, x up to 29 picks the first and 30 the second.
            const int half = (_countPositions[i + 1] - _countPositions[i]) / 2;
            if (x < _countPositions[i] + half) {
                set = s;
                subset = u;
                count = j;
                return _countPositions[i];
            }
            ++i;
        }
        int nextSet = s;
        int nextSubset = u;
        sets->GetNextSubset(s, u, &nextSet, &nextSubset);
        s = nextSet;
        u = nextSubset;
    }
    // x lies past the midpoint of the last move, so the flag of the final set is the closest.
    set = sets->GetNumberOfSets();
    subset = 0;
    count = 0;
    return _subsetPositions.back();
}

// Uses the midpoint rule of FindClosestCountPos but answers with the index over the whole show,
// which is also the absolute count that the event tallies carry. An empty layout gives 0.
int PanelTimeline::FindClosestCountIndex(int x) const {
    if (_countPositions.empty() || _subsetPositions.empty() || x < _subsetPositions.front()) {
        return 0;
    }
    for (size_t i = 0; i + 1 < _countPositions.size(); ++i) {
        if (x < _countPositions[i] + (_countPositions[i + 1] - _countPositions[i]) / 2) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(_countPositions.size()) - 1;
}

// ---- set times

void PanelTimeline::CalculateTempoForSet(int set) {
    const int n = static_cast<int>(_setTimes.size());
    if (set < 1) {
        wxLogError("PanelTimeline::CalculateTempoForSet(set=%i) set is too low.", set);
        return;
    }
    if (set > n || n <= 1) {
        wxLogWarning("PanelTimeline::CalculateTempoForSet(set=%i) set is out of bounds", set);
        return;
    }
    DrillSetListSingleton* sets = TimelineSets();
    long span = 0;
    int counts = 0;
    // A set's tempo comes from the time until the next set. The last set has no next one, so it
    // takes span and counts of the set before and ends up with that set's pace.
    if (set < n) {
        span = _setTimes[set] - _setTimes[set - 1];
        counts = sets->GetCountsForSet(set);
    } else {
        span = _setTimes[set - 1] - _setTimes[set - 2];
        counts = sets->GetCountsForSet(set - 1);
    }
    // This value stays when two set times coincide or the set has no counts, as no pace can be
    // worked out then.
    float tempo = 160.0f;
    if (span != 0 && counts != 0) {
        // The length of a count is cut to whole milliseconds before it becomes a tempo: 4000 ms
        // over 9 counts give 444, hence about 135.1 instead of 135.
        const int msPerCount = static_cast<int>(static_cast<float>(span) / static_cast<float>(counts));
        // A span shorter than its counts gives no whole millisecond: the fastest tempo.
        tempo = msPerCount != 0 ? 60.0f / static_cast<float>(msPerCount) * 1000.0f : 300.0f;
    }
    sets->SetTempo(tempo, set);
}

void PanelTimeline::CalculateAllTempos() {
    // Outside music tempo the tempos are what the user set, and stored times must not overwrite
    // them.
    if (!_useMusicTempo) {
        return;
    }
    for (int set = 1; set <= static_cast<int>(_setPositions.size()); ++set) {
        CalculateTempoForSet(set);
    }
}

void PanelTimeline::InsertSetTime(int set, long ms) {
    if (!_useMusicTempo) {
        wxLogError("PanelTimeline::InsertSetTime Not using music tempo.");
        return;
    }
    // The new time goes behind the given set: 0 or less puts it in front of all others, and a set
    // at or past the end of the list appends it.
    if (set < 1) {
        _setTimes.insert(_setTimes.begin(), ms);
        return;
    }
    const int n = static_cast<int>(_setTimes.size());
    long previous = 0;
    if (n > 0) {
        previous = set - 1 >= n ? _setTimes.back() : _setTimes[set - 1];
    }
    // A new time has to be later than the one before it: after 4000 a request for 3900 becomes
    // 4100.
    if (ms <= previous) {
        ms = previous + 100;
    }
    if (set >= n) {
        _setTimes.push_back(ms);
    } else {
        _setTimes.insert(_setTimes.begin() + set, ms);
    }
}

void PanelTimeline::InsertSetTimeAt(int set, int count) {
    if (_useMusicTempo) {
        // The time is worked out before the list changes, since it is interpolated from that same
        // list.
        InsertSetTime(set, GetTimeAtSetAndCount(set, count));
    }
}

void PanelTimeline::PrependSetTime() {
    if (_setTimes.empty()) {
        _setTimes.push_back(0);
    } else if (_setTimes.size() == 1) {
        _setTimes.insert(_setTimes.begin(), -3000);
    } else {
        // The new first set gets the length of the old first one: times 0 and 4000 put -4000 in
        // front. Negative times are normal here, and GetScrollLimit makes room for them.
        _setTimes.insert(_setTimes.begin(), _setTimes[0] - (_setTimes[1] - _setTimes[0]));
    }
}

void PanelTimeline::DeleteSetTime(int set) {
    if (set >= 1 && set <= static_cast<int>(_setTimes.size())) {
        _setTimes.erase(_setTimes.begin() + set - 1);
        // Without this time the spans around it change, and the tempos derived from them have to
        // follow.
        CalculateAllTempos();
    }
}

// Changes the stored time only. Tempos and positions keep their old values until
// CalculateAllTempos and CalculateSetAndCount run, so a drag can set many times cheaply.
bool PanelTimeline::SetSetTime(int set, long ms) {
    if (set < 1 || set > static_cast<int>(_setTimes.size())) {
        return false;
    }
    _setTimes[set - 1] = ms;
    return true;
}

void PanelTimeline::ApplySetTimes() {
    _unappliedSetTimes = false;
    // Without stored times there is nothing to derive tempos from, so the panel falls back to
    // tempo mode.
    if (_setTimes.empty()) {
        _useMusicTempo = false;
        return;
    }
    // The flag has to be set before CalculateAllTempos, which does nothing without it.
    _useMusicTempo = true;
    _musicOffset = 0;
    CalculateAllTempos();
}

void PanelTimeline::ClearMusic() {
    _useMusicTempo = false;
    _unloadedMusicPath.clear();
    // Asking first keeps a reset from creating the media control only to empty it. The stored set
    // times are not touched here.
    if (DrillMediaCtrl::HasInstance()) {
        DrillMediaCtrl::Instance()->UnloadMedia();
    }
}

// ---- position

void PanelTimeline::MoveCursorTo(int set, int count) {
    DrillSetListSingleton* sets = TimelineSets();
    // The count starts at the set, the positions at the show: count 3 of set 2 after a first set
    // of 8 counts is index 11.
    const int index = (set > 1 ? sets->GetCountsBeforeSet(set) : 0) + count;
    int x = 25;
    if (!_countPositions.empty()) {
        // An index outside the layout, for example after sets were removed, puts the marker on the
        // last count.
        x = index >= 0 && index < static_cast<int>(_countPositions.size()) ? _countPositions[index]
                                                                            : _countPositions.back();
    }
    _positionMarkerX = x - 5;
    _currentTime = GetTimeAtSetAndCount(set, count);
    // The unlocked ends of the playback range follow the cursor, so each move of it has to pass
    // through here.
    UpdatePlaybackRange();
}

// Without a timeline window the width kept by the model stands in, so that KeepCursorVisible works
// there too.
int PanelTimeline::GetTimelineWidth() const { return _timeline != nullptr ? _timeline->GetClientSize().x : _modelWidth; }

void PanelTimeline::KeepCursorVisible() {
    // Scrolling during a drag would pull the timeline away from under the pointer.
    if (_timeline != nullptr && _timeline->HasCapture() && wxGetMouseState().LeftIsDown()) {
        return;
    }
    const int width = GetTimelineWidth();
    if (width == 0) {
        return;
    }
    const float ratio = static_cast<float>(_positionMarkerX) / static_cast<float>(width);
    int shift = 0;
    // Past 80 percent of the width the view scrolls until the cursor stands at 80 percent: at
    // width 1000 a marker at 950 shifts the offset by -150. A marker left of the edge is brought
    // to 20 percent instead.
    if (ratio > 0.8f) {
        shift = -static_cast<int>(_positionMarkerX - static_cast<int>(0.8 * width));
    } else if (ratio < 0.0f) {
        shift = static_cast<int>(static_cast<int>(0.2 * width) - _positionMarkerX);
    }
    if (shift != 0) {
        _scrollOffset += shift;
        // The rebuild also moves the marker by the same shift, as it is looked up in the new
        // positions.
        CalculateSetAndCount();
    }
}

int PanelTimeline::GetShowWidth() {
    DrillSetListSingleton* sets = TimelineSets();
    // The total stays in _showLength, where GetMusicLength finds it when no music is loaded and
    // SaveRecord stores it.
    _showLength = 0;
    const int times = static_cast<int>(_setTimes.size());
    if (_useMusicTempo && times > 0) {
        _showLength += _setTimes.back();
    }
    const int subsets = sets->GetTotalSubsetCount();
    if (times < subsets) {
        int set = 1;
        int subset = 0;
        sets->GetSetAndSubsetFromIndex(times, &set, &subset);
        for (int i = times + 1; i <= subsets - 1; ++i) {
            int nextSet = set;
            int nextSubset = subset;
            sets->GetNextSubset(set, subset, &nextSet, &nextSubset);
            set = nextSet;
            subset = nextSubset;
            const float tempo = sets->GetTempo(set);
            const long msPerCount = tempo > 0.0f ? static_cast<long>(60.0f / tempo * 1000.0f) : 0;
            _showLength += sets->GetCountsForSubset(set, subset) * msPerCount;
        }
    }
    // The length is cut to whole units of 25 ms before the zoom applies: 10000 ms at zoom 0.5 are
    // 200 pixels.
    return static_cast<int>(static_cast<double>(_showLength / 25) * _zoom);
}

// ---- playback ranges

void PanelTimeline::PushPlaybackRange() { _playbackRanges.push_back(_playbackRanges.back()); }

void PanelTimeline::PopPlaybackRange() {
    // OnPlaybackStopped pops whether or not the run had pushed a range; the last one left is the
    // user's own and stays.
    if (_playbackRanges.size() > 1) {
        _playbackRanges.pop_back();
    }
}

// End 0 is the start of the range and 1 its end; other values are logged and count as unlocked.
bool PanelTimeline::GetPlaybackRangeLock(int end) const {
    if (end != 0 && end != 1) {
        wxLogError("PanelTimeline::GetPlaybackRangeLock loc=%i not in range", end);
        return false;
    }
    const PlaybackRange& top = _playbackRanges.back();
    return end == 0 ? top.start.locked : top.end.locked;
}

void PanelTimeline::LockPlaybackRange(int end, bool lock) {
    if (end != 0 && end != 1) {
        wxLogError("PanelTimeline::LockPlaybackRange loc=%i not in range", end);
        return;
    }
    PlaybackRange& top = _playbackRanges.back();
    (end == 0 ? top.start : top.end).locked = lock;
}

// Lets the unlocked ends follow the current subset: the start stands at its beginning, the end at
// the beginning of the next one. A locked end stays where it is, and the free end gives way when
// the cursor moves past it.
void PanelTimeline::UpdatePlaybackRange() {
    // The range must not wander along while the show runs through the sets, so during playback
    // only the strip from y 18 to 35 is redrawn.
    if (PerformerListSingleton::GetInstance()->IsPlaying()) {
        if (_timeline != nullptr) {
            _timeline->RefreshRect(wxRect(0, 18, _timeline->GetClientSize().x, 18), false);
        }
        return;
    }
    // Counting the events of the whole show on each cursor move would be slow, so they are only
    // marked here and counted again later.
    SetEventsStale();
    DrillSetListSingleton* sets = TimelineSets();
    PlaybackRange& range = _playbackRanges.back();
    int cs = 1;
    int csub = 0;
    cs = sets->GetCurrentSet(&csub);
    int ns = cs;
    int nsub = csub;
    sets->GetNextSubset(cs, csub, &ns, &nsub);
    // Order in the show: by set, then by count, and by subset only between equal counts.
    auto before = [](const SetCountPosition& a, const SetCountPosition& b) {
        return a.set < b.set || (a.set == b.set && (a.count < b.count || (a.count == b.count && a.subset < b.subset)));
    };
    // An end stands at the first count of its subset.
    auto startOf = [sets](int set, int subset) {
        return SetCountPosition(set, subset, sets->GetSubsetStartCount(set, subset, 0));
    };
    // Only the end is locked and the cursor has passed it. With single-subset sets, an end locked
    // at set 3 and the cursor on set 5 the range becomes 2 to 3, the last move before the lock.
    if (range.end.locked && !range.start.locked && before(range.end.position, startOf(ns, nsub))) {
        ns = range.end.position.set;
        nsub = range.end.position.subset;
        sets->GetPreviousSubset(ns, nsub, &cs, &csub);
    }
    if (!range.start.locked) {
        range.start.position = startOf(cs, csub);
    } else if (!range.end.locked && before(startOf(cs, csub), range.start.position)) {
        // The mirror case with only the start locked: a start at set 4 and the cursor on set 2
        // give the range 4 to 5.
        cs = range.start.position.set;
        csub = range.start.position.subset;
        sets->GetNextSubset(cs, csub, &ns, &nsub);
    }
    if (!range.end.locked) {
        range.end.position = startOf(ns, nsub);
    }
    SetRangeMarkers(range);
    // Tools set their range and then ask for this: its markers follow too.
    SetRangeMarkers(_toolRange);
    prv_RefreshView();
}

// The index is clamped, so a position left over from a longer show lands on the last count instead
// of outside the list. Without a layout the marker goes to 0.
int PanelTimeline::prv_MarkerX(const SetCountPosition& position) const {
    if (_countPositions.empty()) {
        return 0;
    }
    const int index = (position.set > 1 ? TimelineSets()->GetCountsBeforeSet(position.set) : 0) + position.count;
    return _countPositions[std::clamp(index, 0, static_cast<int>(_countPositions.size()) - 1)];
}

void PanelTimeline::SetRangeMarkers(PlaybackRange& range) const {
    // The start marker is placed 16 pixels left of its count and the end marker on its count, so
    // the two have different places even when both ends share a count.
    range.start.markerX = prv_MarkerX(range.start.position) - 16;
    range.end.markerX = prv_MarkerX(range.end.position);
}

void PanelTimeline::SetRangeMarkers(SetCountRange& range) const {
    // These are copies, so the new x values take effect only when both are set back into the
    // range.
    SetCountPosition start = range.GetStart();
    SetCountPosition end = range.GetEnd();
    start.rect.x = prv_MarkerX(start) - 16;
    end.rect.x = prv_MarkerX(end);
    range.SetStart(start);
    range.SetEnd(end);
}

// ---- switches

void PanelTimeline::SetLoopPlayback(bool on) {
    _loopPlayback = on;
    prv_SetSwitch(_loopButton, on);
}

void PanelTimeline::SetMetronomeOn(bool on) {
    _metronomeOn = on;
    prv_SetSwitch(_metronomeButton, on);
}

// Here 0 lights the tortoise, 1 the hare and any other value neither. These are not the numbers of
// SetPlaybackSpeed, which prv_OnSpeed calls with 1 for the tortoise, 2 for the hare and 0 for
// normal speed.
void PanelTimeline::SetSpeedButtons(int speed) {
    prv_SetSwitch(_tortoiseButton, speed == 0);
    prv_SetSwitch(_hareButton, speed == 1);
}

void PanelTimeline::MoveSectionHighlighters() {
    DrillSetListSingleton* sets = TimelineSets();
    const int n = sets->GetTotalSubsetCount();
    if (static_cast<int>(_subsetPositions.size()) < n) {
        wxLogError("PanelTimeline::MoveSectionHighlighters subsetPositions are not the same size as total subsets.");
        _subsetPositions.resize(n, 0);
    }
    // A focus area reaches from its subset's start to the start of the next one. The last subset
    // has nothing after it and gets no area.
    for (int i = 0; i + 1 < n; ++i) {
        int set = 1;
        int subset = 0;
        sets->GetSetAndSubsetFromIndex(i, &set, &subset);
        if (Subset* s = sets->GetSubset(set, subset)) {
            s->GetFocus().SetPlacement(_subsetPositions[i], _subsetPositions[i + 1]);
        }
    }
}

// Opens the focus chooser near the clicked focus. The event brings the PerformerFocus as client
// data and its id tells primary from secondary. The list takes over that id and the owning subset,
// so that OnListBoxFocus knows where to apply the choice.
void PanelTimeline::OnFocus1(wxCommandEvent& event) {
    auto* focus = static_cast<PerformerFocus*>(event.GetClientData());
    if (focus == nullptr || _timeline == nullptr) {
        return;
    }
    wxPoint at = _timeline->ClientToScreen(wxPoint(focus->GetPlacement(0), 54));
    at.y -= 200;
    auto* frame = new wxMiniFrame(this, wxID_ANY, wxEmptyString, at, wxSize(150, 200),
                                  wxCAPTION | wxSTAY_ON_TOP, "frame");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* list = new MyListBox(frame, event.GetId(), wxDefaultPosition, wxSize(148, 198), "listBox");
    list->SetClientData(focus->GetOwner());
    // "None", one group per instrument, then the current set's groups: each shown in the
    // user's language and carrying the name the drill keeps.
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    // The list takes ownership of each client object and deletes it together with the entry.
    list->Append(_("None"), new wxStringClientData("None"));
    // These groups are made for this call and freed at its end; the list keeps only copies of
    // their names.
    std::unique_ptr<Groups> instruments(performers->CreateInstrumentGroups());
    for (Group* group : instruments->GetGroupList()) {
        const wxString name = wxString::FromUTF8(group->GetName());
        list->Append(cdz::misc::ReadableName(name), new wxStringClientData(name));
    }
    // The loop has to finish before RemoveSetGroups below. Only names go into the list, so nothing
    // in it refers to the groups afterwards.
    performers->LoadSetGroups();
    for (Group* group : performers->GetGroups().GetGroupList()) {
        if (group->GetName() != "COPY") {
            const wxString name = wxString::FromUTF8(group->GetName());
            list->Append(name, new wxStringClientData(name));
        }
    }
    performers->RemoveSetGroups();
    sizer->Add(list, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    wxLogStatus("PanelTimeline::OnFocus1 SetFocus()");
    list->SetFocus();
    list->SetSelection(wxNOT_FOUND);
    // Arming waits until the pending events are handled, so that a row selected while the list
    // opens is not taken for a choice. The call is queued on the list itself and is dropped if the
    // list is destroyed first.
    list->CallAfter([list] { list->Arm(); });
}

void PanelTimeline::OnListBoxFocus(wxCommandEvent& event) {
    auto* list = dynamic_cast<wxListBox*>(event.GetEventObject());
    if (list == nullptr) {
        return;
    }
    const int chosen = list->GetSelection();
    const auto* stored =
        chosen != wxNOT_FOUND ? dynamic_cast<wxStringClientData*>(list->GetClientObject(chosen)) : nullptr;
    // The name stored with the entry is applied, not the text shown, which may be translated.
    if (auto* subset = static_cast<Subset*>(list->GetClientData()); subset != nullptr && stored != nullptr) {
        subset->GetFocus().SetFocus(list->GetId(), stored->GetData());
    }
    wxLogStatus("PanelTimeline::OnListBoxFocus SetFocus()");
    // Taking the focus makes the list lose it, which may already close its frame. A closed frame
    // is destroyed only later, in idle time, so the list can still be used below.
    SetFocus();
    if (list->GetParent() != nullptr) {
        list->GetParent()->Close(false);
    }
    UpdatePlaybackRange();
}

void PanelTimeline::OnPrimaryFocusToggle(wxCommandEvent& /*event*/) {
    _showFocusRow[0] = !_showFocusRow[0];
    prv_Refocus();
    prv_RefreshView();
}

void PanelTimeline::OnSecondaryFocusToggle(wxCommandEvent& /*event*/) {
    _showFocusRow[1] = !_showFocusRow[1];
    prv_Refocus();
    prv_RefreshView();
}

void PanelTimeline::OnPlaybackStarted() {
    // The play toggle is true while the show stands still, so false is its running look.
    if (_playButton != nullptr) {
        _playButton->SetValue(false);
    }
    // Set flags must not move under a running show.
    LockTimeline(true);
    if (_timeline != nullptr) {
        _timeline->Refresh(false);
        // Refresh only queues the painting; Update carries it out now, before playback goes on.
        _timeline->Update();
    }
    EnableControls(false);
}

void PanelTimeline::EnableControls(bool enable) {
    // Only the buttons collected in _editingButtons are greyed out. Play, loop, metronome, volume
    // and zoom are not among them and stay usable during playback.
    for (wxWindow* button : _editingButtons) {
        button->Enable(enable);
    }
    // Snap to count holds "Adjust all Following Sets" on and greyed out.
    if (enable && _adjustButton != nullptr) {
        _adjustButton->Enable(!_snapToCount);
    }
}

void PanelTimeline::PaintBackground(wxDC& dc) {
    const wxBitmap& fade = prv_Background();
    const wxSize size = GetClientSize();
    // Without the picture a plain light fill keeps the pane readable.
    if (!fade.IsOk()) {
        dc.SetBackground(wxBrush(wxColour(236, 238, 242)));
        dc.Clear();
        return;
    }
    // The controls' column may be wider than the fade: its right edge carries on.
    static const wxColour edge = [&fade] {
        // This runs once, at the first paint that has the picture, and the colour is kept from
        // then on, because turning a bitmap into an image at each paint would be slow.
        const wxImage image = fade.ConvertToImage();
        const int x = image.GetWidth() - 1;
        return wxColour(image.GetRed(x, 0), image.GetGreen(x, 0), image.GetBlue(x, 0));
    }();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(edge));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // Every row of the shared background is the fade's top line.
    dc.DrawBitmap(fade, 0, 0, false);
}

// Gives back the play toggle and the controls that OnPlaybackStarted changed. The timeline stays
// locked until the user unlocks it.
void PanelTimeline::OnPlaybackStopped() {
    if (_playButton != nullptr) {
        _playButton->SetValue(true);
    }
    // A whole-show run pushed a range of its own; the user's range comes back.
    PopPlaybackRange();
    EnableControls(true);
    prv_RefreshView();
}

// ---- zoom and scroll

void PanelTimeline::ZoomAt(float steps, int anchorX) {
    const wxMouseState state = wxGetMouseState();
    const bool onlyCtrl = state.ControlDown() && !state.ShiftDown() && !state.AltDown();
    // A step changes the zoom by 5 percent, or by 10 with Ctrl alone: 2 steps from 0.5 give 0.5 *
    // 1.1 = 0.55. Negative steps zoom out.
    const double factor = static_cast<double>(steps) * 0.05 * (onlyCtrl ? 2.0 : 1.0) + 1.0;
    // The point of the show under the pointer has to be taken with the old zoom, since the same
    // pixel means another time afterwards.
    const int units = PositionToZoomUnits(anchorX);
    const int limit = GetScrollLimit();
    _zoom = std::clamp(_zoom * factor, 0.05, 10.0);
    // A view scrolled away from its left limit keeps the anchor point under the pointer. A view at
    // the limit stays there instead. Under music tempo that limit depends on where the first flag
    // falls, so the positions are rebuilt before it is asked again.
    if (_scrollOffset < limit) {
        ScrollTo(units, anchorX);
    } else if (_useMusicTempo) {
        CalculateSetAndCount();
        _scrollOffset = GetScrollLimit();
    }
    CalculateSetAndCount();
    if (_timeline != nullptr) {
        _timeline->Refresh(false);
        _timeline->Update();
    }
}

void PanelTimeline::SetScrollOffset(int x) {
    // A larger offset moves the show to the right; the limit keeps it from leaving the left edge
    // behind.
    _scrollOffset = std::min(x, GetScrollLimit());
    CalculateSetAndCount();
}

// Finds the offset that puts unit u at pixel x: u = 80 at zoom 0.5 and x = 100 give 100 - 40 = 60.
// The positions are not rebuilt here, so the caller has to do that.
void PanelTimeline::ScrollTo(double u, int x) {
    const int offset =
        static_cast<int>(static_cast<float>(x) - static_cast<float>(static_cast<int>(u * _zoom)));
    _scrollOffset = std::min(offset, GetScrollLimit());
}

// The limit is 25 as long as the first flag stands at the offset. A first set with a negative time
// lies left of it, and the limit grows until that flag can be scrolled to 25: offset 25 and a flag
// at -55 give 25 + 55 + 25 = 105. Flag and offset must come from the same layout.
int PanelTimeline::GetScrollLimit() const {
    if (_useMusicTempo && !_subsetPositions.empty() && _subsetPositions.front() < _scrollOffset) {
        return _scrollOffset - _subsetPositions.front() + 25;
    }
    return 25;
}

void PanelTimeline::ShiftSetTimesFrom(int index, long ms, bool shift) {
    // The index starts at 0, unlike set numbers, and ms is subtracted, so a positive value moves
    // the sets earlier. Without shift only the layout is brought up to date.
    if (shift) {
        for (size_t i = static_cast<size_t>(std::max(index, 0)); i < _setTimes.size(); ++i) {
            _setTimes[i] -= ms;
        }
    }
    CalculateSetAndCount();
    prv_RefreshView();
}

void PanelTimeline::SnapPlaybackRange() {
    DrillSetListSingleton* sets = TimelineSets();
    PlaybackRange& range = _playbackRanges.back();
    for (RangeEnd* end : {&range.start, &range.end}) {
        // A range end lies on the first count of its subset, wherever in it the drag stopped.
        end->position.count = sets->GetSubsetStartCount(end->position.set, end->position.subset, 0);
    }
    // An end dragged past the other one swaps with it, so the range is never empty.
    const SetCountPosition& a = range.start.position;
    const SetCountPosition& b = range.end.position;
    if (b.set < a.set || (b.set == a.set && (b.count < a.count || (b.count == a.count && b.subset < a.subset)))) {
        // Whole ends are swapped, so each lock travels with its position.
        std::swap(range.start, range.end);
    }
    // The markers are set here as well because UpdatePlaybackRange returns early while the show is
    // playing.
    SetRangeMarkers(range);
    UpdatePlaybackRange();
}

long PanelTimeline::GetMusicLength() const {
    if (HasMusic()) {
        DrillMediaCtrl* music = DrillMediaCtrl::Instance();
        if (const long played = static_cast<long>(music->Length()); played > 0) {
            return played;
        }
        // The back end knows the length only once the music has played: the file tells it at once.
        if (_lengthFile != music->GetFileName()) {
            // The result is kept under the file's name, so the file is read once and not again at
            // each call, even when its length is unknown.
            _lengthFile = music->GetFileName();
            _fileLength = cdz::music::ReadMusicFileLength(_lengthFile);
        }
        return _fileLength;
    }
    return _showLength;
}

bool PanelTimeline::HasMusic() const { return DrillMediaCtrl::HasInstance() && DrillMediaCtrl::Instance()->IsLoaded(); }

void PanelTimeline::LockTimeline(bool lock) {
    _timelineUnlocked = !lock;
    prv_SetSwitch(_lockButton, lock);
    if (_lockButton != nullptr) {
        // The button is painted at once, before the layout work that follows.
        _lockButton->Update();
    }
    CalculateSetAndCount();
    UpdatePlaybackRange();
}

void PanelTimeline::SetSnapToCount(bool on) {
    _snapToCount = on;
    // Snapping goes together with moving the following sets, so it switches that on and holds its
    // button. Switching snap off releases the button but leaves the adjusting on.
    if (on) {
        SetAdjustFollowing(true);
    }
    prv_SetSwitch(_snapButton, on);
    if (_adjustButton != nullptr) {
        _adjustButton->Enable(!on);
    }
}

void PanelTimeline::SetAdjustFollowing(bool on) {
    _adjustFollowing = on;
    prv_SetSwitch(_adjustButton, on);
}

// ---- file record

void PanelTimeline::LoadRecord(const TimelineRecord& record) {
    // The drill's sets must be loaded before this, because the range end and the layout below are
    // taken from them. Times and mode come first, as CalculateSetAndCount at the end reads them.
    _useMusicTempo = record.useMusicTempo;
    _setTimes = record.setTimes;
    _showLength = record.showLength;
    _musicOffset = record.musicStart;
    if (record.hasMusic && !record.musicPath.empty()) {
        const wxString found = FindLinkedMusic(record);
        // If the link search finds nothing, the recorded path is still tried, so that the message
        // can name the file.
        const wxString path = found.empty() ? record.musicPath : found;
        wxString error;
        _unloadedMusicPath.clear();
        if (!DrillMediaCtrl::Instance()->Load(path, &error)) {
            // The recorded path is remembered, so that SaveRecord writes it back. Saving a drill
            // whose music is away for the moment does not lose the link.
            _unloadedMusicPath = record.musicPath;
            const wxString message = _("Warning: the file ") + "\"" + wxFileName(path).GetFullName() + "\"\n" +
                                     _("Cannot be opened.") + "\n" + error;
            wxLogError("PanelTimeline::Load: %s", message);
            PromptOver(this)->ShowMessage(message, wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : "",
                                          wxOK | wxICON_ERROR);
        }
    } else {
        _scrollOffset = 25;
    }
    PlaybackRange& top = _playbackRanges.back();
    // The range runs to the last set and its end is locked there, while an unlocked start goes on
    // following the current set.
    top.end.position = SetCountPosition(std::max(1, TimelineSets()->GetNumberOfSets()), 0, 0);
    top.end.locked = true;
    CalculateSetAndCount();
}

void PanelTimeline::SaveRecord(TimelineRecord& record) const {
    record.useMusicTempo = _useMusicTempo;
    // The field takes the flag positions of the sets in pixels, not the positions of the single
    // counts.
    record.countPositions.assign(_setPositions.begin(), _setPositions.end());
    record.setTimes = _setTimes;
    // Music that is still loading counts too, so saving right after choosing a file keeps it.
    const bool hasMusic = DrillMediaCtrl::HasInstance() && DrillMediaCtrl::Instance()->HasMusicFile();
    record.hasMusic = hasMusic;
    record.musicPath = hasMusic ? DrillMediaCtrl::Instance()->GetFileName() : wxString();
    if (!hasMusic && !_unloadedMusicPath.empty()) {
        record.hasMusic = true;
        record.musicPath = _unloadedMusicPath;
    }
    record.showLength = static_cast<int>(_showLength);
    record.musicStart = static_cast<int>(_musicOffset);
}

DrillTimeline::Layout PanelTimeline::GetLayout() const {
    DrillTimeline::Layout layout;
    layout.scale[0] = _zoom;
    layout.countPositions.assign(_countPositions.begin(), _countPositions.end());
    layout.setTimes = _setTimes;
    return layout;
}

void PanelTimeline::SetLayout(const DrillTimeline::Layout& layout) {
    // Only the set times are taken over; the current zoom stays, and the count positions are
    // worked out anew from both.
    _setTimes = layout.setTimes;
    CalculateSetAndCount();
}

// ---- event tallies

int PanelTimeline::GetEventRow(const std::string& key) {
    // The bound has to match the number of entries in kEventRows. A kind that is not listed gives
    // -1 and gets no row.
    for (int row = 0; row < 8; ++row) {
        if (key == kEventRows[row].key) {
            return row;
        }
    }
    return -1;
}

void PanelTimeline::ClearSelectedEvents() {
    _draggedEventCopies.clear();
    // The list holds plain pointers to flags owned by the tallies, so this has to run while the
    // tallies still exist.
    for (PerformanceEventRect* rect : _selectedEventRects) {
        rect->SetSelected(false);
    }
    _selectedEventRects.clear();
}

void PanelTimeline::ClearEventCounts() {
    // The rubber band and the selection point at flags inside the tallies, so both are emptied
    // before the tallies go.
    if (_timeline != nullptr) {
        _timeline->ClearRubberBandSelection();
    }
    ClearSelectedEvents();
    _eventCounts.clear();
}

void PanelTimeline::RemoveEventsOfSet(int set) {
    // The rubber band must not keep flags whose tallies go.
    if (_timeline != nullptr) {
        _timeline->ClearRubberBandSelection();
    }
    // Going backwards keeps an erase from shifting entries that are still to be visited. The
    // selected flags of the set go first, since the second loop destroys them.
    for (size_t i = _selectedEventRects.size(); i-- > 0;) {
        PerformanceEventRect* rect = _selectedEventRects[i];
        if (rect->GetParent() != nullptr && rect->GetParent()->GetSet() == set) {
            rect->SetSelected(false);
            _selectedEventRects.erase(_selectedEventRects.begin() + static_cast<long>(i));
        }
    }
    for (size_t i = _eventCounts.size(); i-- > 0;) {
        if (_eventCounts[i]->GetSet() == set) {
            _eventCounts.erase(_eventCounts.begin() + static_cast<long>(i));
        }
    }
}

void PanelTimeline::CreateEventCountsForSet(int set, bool replace) {
    DrillSetListSingleton* sets = TimelineSets();
    if (set < 1 || set > sets->GetNumberOfSets()) {
        return;
    }
    if (replace) {
        RemoveEventsOfSet(set);
    }
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    const int before = set > 1 ? sets->GetCountsBeforeSet(set) : 0;
    for (int count = 0; count < sets->GetCountsForSet(set); ++count) {
        auto tally = std::make_unique<PerformanceEventCount>();
        // A count without events gets no tally, so the list holds only counts that have something
        // to show.
        if (!performers->TallyPerformanceEvents(set, count, tally.get())) {
            continue;
        }
        tally->SetPlace(set, count, before + count);
        // Each absolute count may have one tally only; where one exists already it is kept and the
        // new one dropped.
        const bool taken = std::any_of(_eventCounts.begin(), _eventCounts.end(), [&](const auto& other) {
            return other->GetAbsoluteCount() == before + count;
        });
        if (!taken) {
            _eventCounts.push_back(std::move(tally));
        }
    }
}

// Does in one go what OnIdleRebuild does set by set, for callers that need the tallies right away.
// It costs nothing when no change was reported.
void PanelTimeline::RecalculateEventCounts() {
    if (!_eventsStale) {
        return;
    }
    _eventsStale = false;
    ClearEventCounts();
    for (int set = 1; set <= TimelineSets()->GetNumberOfSets(); ++set) {
        CreateEventCountsForSet(set, false);
    }
}

void PanelTimeline::OnIdleRebuild() {
    // A rubber band holds flags of the tallies: they stay until it is released.
    if (!_eventEditorExpanded || !_eventsStale || (_timeline != nullptr && _timeline->IsSelecting())) {
        return;
    }
    // _idleSet moves on by one set per idle call, so that a long show does not block the program.
    // Past the last set the rebuild is finished, and the next one begins at set 1.
    if (_idleSet > TimelineSets()->GetNumberOfSets()) {
        _eventsStale = false;
        _idleSet = 1;
        return;
    }
    CreateEventCountsForSet(_idleSet, true);
    ++_idleSet;
    prv_RefreshView();
}

void PanelTimeline::CalculatePerformanceEventPositions() {
    const int n = static_cast<int>(_countPositions.size());
    if (n == 0) {
        return;
    }
    for (const auto& tally : _eventCounts) {
        // The absolute count is the index into the count positions, so the flags are right only
        // after CalculateSetAndCount.
        const int a = tally->GetAbsoluteCount();
        int x = 0;
        int width = 15;
        // A flag is as wide as its count. The last position has no next one and borrows the width
        // before it, or 15 pixels when it stands alone.
        if (a < n - 1) {
            x = _countPositions[a];
            width = _countPositions[a + 1] - x;
        } else {
            x = _countPositions.back();
            width = n > 1 ? _countPositions[n - 1] - _countPositions[n - 2] : 15;
        }
        for (Group* group : tally->GetGroups()->GetGroupList()) {
            const int row = GetEventRow(group->GetName());
            if (row < 0) {
                wxLogError("PanelTimeline::CalculatePerformanceEventPositions() Uncaptured event type=%s.",
                           wxString::FromUTF8(group->GetName()));
                continue;
            }
            // The rows are 18 pixels apart and start at 74, so row 2 lies at y = 110.
            const wxRect rect(x, 74 + 18 * row, width, 10);
            // Existing flags are moved rather than made again, because the selection holds
            // pointers to them.
            bool found = false;
            for (const auto& flag : tally->GetRects()) {
                if (flag->GetName() == group->GetName()) {
                    flag->SetRect(rect);
                    flag->SetParent(tally.get());
                    found = true;
                }
            }
            if (!found) {
                tally->GetRects().push_back(
                    std::make_shared<PerformanceEventRect>(group->GetName(), kEventRows[row].type, rect, tally.get()));
            }
        }
    }
}

// Tests the places given by the last CalculatePerformanceEventPositions, and the first hit wins.
// The pointer is good only until the tallies of its set are rebuilt.
PerformanceEventRect* PanelTimeline::HitTestEventRect(const wxPoint& point) {
    for (const auto& tally : _eventCounts) {
        for (const auto& flag : tally->GetRects()) {
            if (flag->GetRect().Contains(point)) {
                return flag.get();
            }
        }
    }
    return nullptr;
}

// A plain choice replaces the selection, add extends it, and toggle also takes out a flag that is
// already in. A null flag with neither of the two just clears the selection.
void PanelTimeline::SelectEventRect(PerformanceEventRect* rect, bool add, bool toggle) {
    if (!add && !toggle) {
        ClearSelectedEvents();
    }
    auto found = std::find(_selectedEventRects.begin(), _selectedEventRects.end(), rect);
    if (found != _selectedEventRects.end()) {
        if (toggle) {
            rect->SetSelected(false);
            _selectedEventRects.erase(found);
        }
    } else if (rect != nullptr) {
        rect->SetSelected(true);
        _selectedEventRects.push_back(rect);
    }
    prv_RefreshView();
}

void PanelTimeline::DeleteSelectedEvents() {
    if (_selectedEventRects.empty()) {
        return;
    }
    wxBusyCursor busy;
    std::vector<int> touched;
    // One step undoes the whole deletion.
    auto* undo = new UAMultipleUndos();
    for (PerformanceEventRect* rect : _selectedEventRects) {
        PerformanceEventCount* tally = rect->GetParent();
        // The flag's name leads to the group of performers who have this kind of event on this
        // count.
        auto* group = tally != nullptr ? dynamic_cast<PerformerGroup*>(tally->GetGroups()->FindGroup(rect->GetName()))
                                       : nullptr;
        if (group == nullptr) {
            continue;
        }
        for (int i = 0; i < group->GetCount(); ++i) {
            std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
            if (!performer) {
                wxLogError("Timeline::prv_DeleteSelectedEvents - performer doesn't exist at %i", i);
                continue;
            }
            if (PerformerSetData* data = performer->GetSetData(tally->GetSet())) {
                const CountControl* control = data->GetMotionControl()->GetCountControl();
                // The event has to be looked up before DeleteCountEvent below removes it, as the
                // undo step is made from it.
                if (const CountEvent* event = control->GetCountEventAt(tally->GetCount(), rect->GetType())) {
                    undo->AddAction(
                        new UACreatePerformerEvent(tally->GetSet(), tally->GetCount(), performer, event, false));
                }
            }
            performer->DeleteCountEvent(tally->GetSet(), tally->GetCount(), rect->GetType());
        }
        touched.push_back(tally->GetSet());
    }
    UndoSingleton::GetInstance()->AddAction(undo);
    // The selected flags belong to tallies that are rebuilt below, so the pointers to them go
    // first.
    ClearSelectedEvents();
    // Sorting brings equal set numbers together for unique, so each set is counted again once even
    // if several of its flags were deleted.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (int set : touched) {
        CreateEventCountsForSet(set, true);
    }
    prv_RefreshView();
}

void PanelTimeline::StartDraggingEvents(int x) {
    _draggedEventCopies.clear();
    _dragStartCountIndex = FindClosestCountIndex(x);
    for (PerformanceEventRect* rect : _selectedEventRects) {
        // The copies follow the pointer while the originals stay where they are. Each copy keeps
        // its parent tally, which tells the drop where the event came from.
        _draggedEventCopies.push_back(*rect);
    }
}

void PanelTimeline::MoveDraggedEvents(int x) {
    const int n = static_cast<int>(_countPositions.size());
    if (n < 2) {
        return;
    }
    const int at = FindClosestCountIndex(x);
    for (PerformanceEventRect& copy : _draggedEventCopies) {
        const int source = copy.GetParent() != nullptr ? copy.GetParent()->GetAbsoluteCount() : 0;
        // The distance moved is added to each flag's own count, so the flags keep their spacing: a
        // drag from count 4 to 7 takes a flag from 2 to 5. The upper bound is n - 2 because the
        // last position is the flag of the final set, not a count of a move.
        const int d = std::clamp(at + source - _dragStartCountIndex, 0, n - 2);
        wxRect rect = copy.GetRect();
        rect.x = _countPositions[d];
        copy.SetRect(rect);
    }
    prv_RefreshView();
}

void PanelTimeline::DropDraggedEvents() {
    DrillSetListSingleton* sets = TimelineSets();
    // Where each copy lands, worked out before anything moves so that the undo
    // record can hold the performers' data of before the drop.
    struct Drop {
        const PerformanceEventRect* copy;
        PerformerGroup* group;
        int set;
        int count;
    };
    std::vector<Drop> drops;
    std::vector<int> touched;
    PerformerGroup movers("", false, false);
    int firstSet = std::numeric_limits<int>::max();
    for (const PerformanceEventRect& copy : _draggedEventCopies) {
        PerformanceEventCount* source = copy.GetParent();
        auto* group = source != nullptr ? dynamic_cast<PerformerGroup*>(source->GetGroups()->FindGroup(copy.GetName()))
                                        : nullptr;
        if (group == nullptr) {
            continue;
        }
        int set = 1, subset = 0, count = 0;
        // The landing place is read back from x, which MoveDraggedEvents put on a count. The count
        // found starts at the subset and is turned into one of the set on the next line.
        FindClosestCountPos(copy.GetRect().x, set, subset, count);
        const int toCount = sets->GetSubsetStartCount(set, subset, count);
        drops.push_back({&copy, group, set, toCount});
        touched.push_back(set);
        touched.push_back(source->GetSet());
        // A flag dropped where it started needs no undo, so its performers are not collected.
        if (set == source->GetSet() && toCount == source->GetCount()) {
            continue;
        }
        // The undo record has to reach back to the earliest set involved, whether an event leaves
        // it or arrives there.
        firstSet = std::min({firstSet, set, source->GetSet()});
        for (int i = 0; i < group->GetCount(); ++i) {
            if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
                // A performer with several dragged events is entered once.
                if (!movers.Contains(performer->GetName())) {
                    movers.Add(performer);
                }
            }
        }
    }
    // One step undoes the whole drop; a drop where it started changes nothing to undo.
    if (!movers.IsEmpty()) {
        UndoSingleton::GetInstance()->AddAction(new UAMoveCountEvents(firstSet, &movers));
    }
    for (const Drop& drop : drops) {
        PerformanceEventCount* source = drop.copy->GetParent();
        for (int i = 0; i < drop.group->GetCount(); ++i) {
            // The group still lists the performers from before the drop, because the tallies are
            // not rebuilt until all moves are done.
            if (std::shared_ptr<Performer> performer = drop.group->GetPerformerAt(i)) {
                performer->MoveCountEvent(drop.copy->GetType(), drop.set, drop.count, source->GetSet(),
                                          source->GetCount());
            }
        }
    }
    // The entries in drops point at these copies, so they may go only after the loop above.
    _draggedEventCopies.clear();
    ClearSelectedEvents();
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (int set : touched) {
        CreateEventCountsForSet(set, true);
    }
    prv_RefreshView();
}

void PanelTimeline::SetEventEditorExpanded(bool expanded) {
    _eventEditorExpanded = expanded;
    if (_expandButton != nullptr) {
        // The toggle's true value is the closed look, hence the negation.
        _expandButton->SetValue(!expanded);
    }
    if (_timeline == nullptr) {
        return;
    }
    // Expanded, the window holds all eight event rows: the last flag ends at 74 + 7 * 18 + 10 =
    // 210.
    const int height = expanded ? 220 : 76;
    _timeline->SetMinSize(wxSize(400, height));
    if (auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this))) {
        if (wxAuiManager* aui = wxAuiManager::GetManager(this)) {
            // The docked pane needs its own sizes, 36 pixels more than the timeline, because the
            // layout manager does not take them from the child's minimum size.
            aui->GetPane(this).MinSize(wxSize(800, height + 36)).BestSize(wxSize(-1, height + 36));
            aui->Update();
        }
        frame->Layout();
    }
    prv_RefreshView();
}

// ---- controls

wxWindow* PanelTimeline::prv_CreateButton(int id, const wxString& base, const wxString& hoverSuffix, const char* tip) {
    wxLogNull quiet;  // a missing picture leaves the button plain
    const wxBitmap off = cdz::misc::ReadBitmap(base + "_off.gif", wxBITMAP_TYPE_GIF);
    wxBitmapButton* button = nullptr;
    if (base.EndsWith("Zoom")) {
        button = new ZoomButton(this, id, off, wxDefaultPosition, wxSize(25, 18), wxBORDER_NONE, "button");
    } else {
        button = new wxBitmapButton(this, id, off, wxDefaultPosition, wxSize(25, 18), wxBORDER_NONE,
                                    wxDefaultValidator, "button");
    }
    button->SetBitmapDisabled(off);
    // The text is kept untranslated, and ShowInterfaceLanguage turns it into a tooltip in the
    // current language.
    _tips.emplace_back(button, tip);
    // The pressed and hover looks are read before the pointer first enters, or in idle
    // time after the first frame.
    auto otherLooks = [button = wxWeakRef<wxBitmapButton>(button), read = std::make_shared<bool>(false), base,
                       hoverSuffix] {
        // The weak reference is null once the button is destroyed. The shared flag is common to
        // the copies of this function, so pointer entry and idle time together read the files
        // once.
        if (!button || *read) {
            return;
        }
        *read = true;
        wxLogNull quiet;
        if (const wxBitmap pressed = cdz::misc::ReadBitmap(base + "_over.gif", wxBITMAP_TYPE_GIF); pressed.IsOk()) {
            button->SetBitmapPressed(pressed);
        }
        if (const wxBitmap hover = cdz::misc::ReadBitmap(base + hoverSuffix, wxBITMAP_TYPE_GIF); hover.IsOk()) {
            button->SetBitmapCurrent(hover);
        }
    };
    button->Bind(wxEVT_ENTER_WINDOW, [otherLooks](wxMouseEvent& event) {
        otherLooks();
        event.Skip();
    });
    Gui::Instance()->DeferWindowPicture(otherLooks);
    return button;
}

myToggleButton* PanelTimeline::prv_CreateEventButton(int id, const char* tip, const wxString& base) {
    wxLogNull quiet;
    auto* button = new myToggleButton(this, id, wxDefaultPosition, wxSize(25, 18), wxBORDER_NONE);
    const wxBitmap off = cdz::misc::ReadBitmap(base + "_off.gif", wxBITMAP_TYPE_GIF);
    if (off.IsOk()) {
        button->SetBitmap(off);
    }
    // The pressed look is read before the button is first switched on, the disabled one
    // before it is first disabled, all of them before the pointer enters or in idle time.
    button->SetLookFiles(off.IsOk() ? base + "_over.gif" : wxString(), off.IsOk() ? base + "_on.gif" : wxString(),
                         base + "_disabled.gif");
    // The weak reference matters because the deferred call may come after the button is gone.
    Gui::Instance()->DeferWindowPicture([button = wxWeakRef<myToggleButton>(button)] {
        if (button) {
            button->LoadLooks();
        }
    });
    _tips.emplace_back(button, tip);
    return button;
}

void PanelTimeline::prv_SetSwitch(myToggleButton* button, bool on) {
    // The button is null without a parent window, and also when Reset runs in the constructor
    // before the controls are made.
    if (button != nullptr) {
        button->SetValue(on);
        button->Refresh();
    }
}

void PanelTimeline::prv_BuildControls() {
    _timeline = new Timeline(this);
    const wxString playback = "bitmaps/Playback/";
    const wxString tools = "bitmaps/EventTools/";

    // The playback row.
    auto* playRow = new wxBoxSizer(wxHORIZONTAL);
    auto plain = [&](wxSizer* row, int id, const wxString& base, const wxString& hover, const char* tip) {
        wxWindow* button = prv_CreateButton(id, base, hover, tip);
        row->Add(button, 0);
        return button;
    };
    // What is put into _editingButtons is greyed out by EnableControls while the show plays.
    _editingButtons.push_back(
        plain(playRow, kGoToStart, playback + "FristSet", "_click.gif", wxTRANSLATE("Go To Start")));
    _editingButtons.push_back(
        plain(playRow, kPreviousSet, playback + "PrevSet", "_click.gif", wxTRANSLATE("Previous Set")));
    {
        wxLogNull quiet;
        _playButton = new myToggleButton2State(this, kPlay, cdz::misc::ReadBitmap(playback + "PlayOff_off.gif", wxBITMAP_TYPE_GIF),
                                               wxDefaultPosition, wxSize(50, 18), wxBORDER_NONE, wxDefaultValidator,
                                               "toggleButton2State");
    }
    _playButton->LoadBitmaps(playback + "PlayOff", playback + "PlayOn");
    _playButton->SetValue(true);
    _tips.emplace_back(_playButton, wxTRANSLATE("Play"));
    playRow->Add(_playButton, 0);
    _editingButtons.push_back(plain(playRow, kNextSet, playback + "NextSet", "_click.gif", wxTRANSLATE("Next Set")));
    _editingButtons.push_back(plain(playRow, kGoToEnd, playback + "LastSet", "_click.gif", wxTRANSLATE("Go To End")));

    // The tool rows.
    auto* rows = new wxBoxSizer(wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    auto toggle = [&](wxSizer* row, int id, const char* tip, const wxString& base, bool on) {
        myToggleButton* button = prv_CreateEventButton(id, tip, tools + base);
        button->SetValue(on);
        row->Add(button, 0);
        return button;
    };
    _tortoiseButton = toggle(row1, kTortoise, wxTRANSLATE("Tortoise Speed"), "Turtle", false);
    _hareButton = toggle(row1, kHare, wxTRANSLATE("Hare Speed"), "Bunny", false);
    _loopButton = toggle(row1, kLoop, wxTRANSLATE("Loop Playback"), "Loop", _loopPlayback);
    _adjustButton =
        toggle(row1, kAdjustFollowing, wxTRANSLATE("Adjust all Following Sets"), "AllignFollowing", _adjustFollowing);
    _snapButton = toggle(row1, kSnap, wxTRANSLATE("Snap to Count Toggle"), "Snap", _snapToCount);
    _lockButton = toggle(row1, kLock, wxTRANSLATE("Lock Timeline"), "LockSets", !_timelineUnlocked);
    // A switched-on snap holds this button, as in SetSnapToCount, so the first state has to agree
    // with it.
    _adjustButton->Enable(!_snapToCount);
    for (wxWindow* button : {static_cast<wxWindow*>(_tortoiseButton), static_cast<wxWindow*>(_hareButton),
                             static_cast<wxWindow*>(_adjustButton), static_cast<wxWindow*>(_snapButton),
                             static_cast<wxWindow*>(_lockButton)}) {
        _editingButtons.push_back(button);
    }
    _editingButtons.push_back(plain(row2, kPrependSet, tools + "Prepend", "_on.gif", wxTRANSLATE("Prepend a Set")));
    _editingButtons.push_back(
        plain(row2, kCreateSubset, tools + "InsertSub", "_click.gif", wxTRANSLATE("Create a Subset")));
    _editingButtons.push_back(plain(row2, kAddSet, tools + "AddSet", "_on.gif", wxTRANSLATE("Add a New Set")));
    _editingButtons.push_back(
        plain(row2, kDeleteSet, tools + "DeleteSet", "_click.gif", wxTRANSLATE("Delete Set or Subset")));
    plain(row2, wxID_ANY, tools + "Zoom", "_click.gif", wxTRANSLATE("L Zoom in, R Zoom out"));
    toggle(row2, kPrimaryFocus, wxTRANSLATE("Primary Focus Toggle"), "Primary", _showFocusRow[0]);
    {
        wxLogNull quiet;
        _expandButton = new myToggleButton2State(this, kExpand,
                                                 cdz::misc::ReadBitmap(tools + "EventClose_off.gif", wxBITMAP_TYPE_GIF),
                                                 wxDefaultPosition, wxSize(25, 18), wxBORDER_NONE, wxDefaultValidator,
                                                 "toggleButton2State");
    }
    _expandButton->LoadBitmaps(tools + "EventClose", tools + "EventOpen");
    _expandButton->SetValue(!_eventEditorExpanded);
    _tips.emplace_back(_expandButton, wxTRANSLATE("Expand for Event Editor"));
    row3->Add(_expandButton, 0);
    _metronomeButton = toggle(row3, kMetronome, wxTRANSLATE("Enable Metronome"), "Metro", _metronomeOn);
    {
        wxLogNull quiet;
        row3->Add(new wxStaticBitmap(this, wxID_ANY, cdz::misc::ReadBitmap(tools + "VolLeft.gif", wxBITMAP_TYPE_GIF)), 0);
        _volume = new wxSkinSlider(this, kVolume, 100, 0, 100, wxDefaultPosition, wxSize(69, 18),
                                   long(wxSL_HORIZONTAL) | wxBORDER_NONE, "SliderVolume");
        // Its own track and thumb, drawn to sit between the two speaker pictures.
        wxImage track;
        wxImage thumb;
        wxImage pressed;
        cdz::image::LoadImageFile(track, tools + "VolBG.gif", wxBITMAP_TYPE_GIF);
        cdz::image::LoadImageFile(thumb, tools + "VolSlider_off.png", wxBITMAP_TYPE_PNG);
        cdz::image::LoadImageFile(pressed, tools + "VolSlider_click.png", wxBITMAP_TYPE_PNG);
        if (track.IsOk() && thumb.IsOk()) {
            // Mind the slots: the track goes in as the normal state, the resting thumb as the
            // pressed state and the clicked thumb as the over state. Without a click picture the
            // resting thumb serves for both.
            _volume->SetNormalState(track);
            _volume->SetPressedState(thumb);
            _volume->SetOverState(pressed.IsOk() ? pressed : thumb);
        }
        _volume->SetValue(100);
        _tips.emplace_back(_volume, wxTRANSLATE("Volume"));
        row3->Add(_volume, 0);
        row3->Add(new wxStaticBitmap(this, wxID_ANY, cdz::misc::ReadBitmap(tools + "VolRight.gif", wxBITMAP_TYPE_GIF)), 0);
    }
    toggle(row3, kSecondaryFocus, wxTRANSLATE("Secondary Focus Toggle"), "Secondary", _showFocusRow[1]);
    rows->Add(row1, 0);
    rows->Add(row2, 0);
    rows->Add(row3, 0);

    // The left column, the labels of the event rows beside the time line's rows.
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(playRow, 0, wxEXPAND);
    left->Add(rows, 0, wxEXPAND);
    left->AddSpacer(4);
    const char* const labels[] = {wxTRANSLATE("Upper Body Facings"), wxTRANSLATE("Equipment Change"),
                                  wxTRANSLATE("Equipment Texture"),  wxTRANSLATE("Instrument Events"),
                                  wxTRANSLATE("Marching Technique"), wxTRANSLATE("Uniform Change"),
                                  wxTRANSLATE("Lower Body Facing"),  wxTRANSLATE("Lower Body Pose")};
    for (const char* label : labels) {
        const long style = wxALIGN_RIGHT | (label == labels[0] ? wxST_NO_AUTORESIZE : 0);
        auto* text =
            new myStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(100, 18), style, "staticText");
        // Labels start empty and keep their untranslated text here, for ShowInterfaceLanguage to
        // fill in.
        _rowLabels.emplace_back(text, label);
        left->Add(text, 0, wxALIGN_RIGHT);
    }
    _timelineSizer = new wxBoxSizer(wxVERTICAL);
    _timelineSizer->Add(_timeline, 1, wxEXPAND);
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    main->Add(left, 0);
    main->Add(_timelineSizer, 1, wxEXPAND);
    GetContentSizer()->Add(main, 1, wxEXPAND);
    ShowInterfaceLanguage();
    // The pane's own background takes no drags or wheel: it does not scroll.
    auto still = [](wxMouseEvent&) {};
    Bind(wxEVT_LEFT_DOWN, still);
    Bind(wxEVT_RIGHT_DOWN, still);
    Bind(wxEVT_MOTION, still);
    Bind(wxEVT_MOUSEWHEEL, still);

    Bind(wxEVT_TOGGLEBUTTON, &PanelTimeline::prv_OnPlay, this, kPlay);
    Bind(wxEVT_TOGGLEBUTTON, &PanelTimeline::prv_OnLoop, this, kLoop);
    Bind(wxEVT_TOGGLEBUTTON, &PanelTimeline::prv_OnMetronome, this, kMetronome);
    Bind(wxEVT_TOGGLEBUTTON, &PanelTimeline::prv_OnSpeed, this, kTortoise);
    Bind(wxEVT_TOGGLEBUTTON, &PanelTimeline::prv_OnSpeed, this, kHare);
    Bind(wxEVT_TOGGLEBUTTON, &PanelTimeline::OnPrimaryFocusToggle, this, kPrimaryFocus);
    Bind(wxEVT_TOGGLEBUTTON, &PanelTimeline::OnSecondaryFocusToggle, this, kSecondaryFocus);
    Bind(wxEVT_SLIDER, &PanelTimeline::prv_OnVolume, this, kVolume);
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
        SetAdjustFollowing(!_adjustFollowing);
        prv_Refocus();
    }, kAdjustFollowing);
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
        SetSnapToCount(!_snapToCount);
        prv_Refocus();
    }, kSnap);
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
        // Passing the unlocked state as the wanted lock flips it: an unlocked timeline gets locked
        // and the other way round.
        LockTimeline(_timelineUnlocked);
        prv_Refocus();
    }, kLock);
    Bind(wxEVT_TOGGLEBUTTON, &PanelTimeline::prv_OnExpand, this, kExpand);
    Bind(wxEVT_IDLE, &PanelTimeline::prv_OnIdle, this);
    Bind(wxEVT_BUTTON, &PanelTimeline::OnFocus1, this, PerformerFocus::ID_PRIMARY);
    Bind(wxEVT_BUTTON, &PanelTimeline::OnFocus1, this, PerformerFocus::ID_SECONDARY);
    // These buttons carry the ids of frame commands, so a single handler passes them all on.
    for (int id : {kNextSet, kPreviousSet, kGoToStart, kGoToEnd, kAddSet, kDeleteSet, kCreateSubset, kPrependSet}) {
        Bind(wxEVT_BUTTON, &PanelTimeline::prv_OnCommand, this, id);
    }
}

void PanelTimeline::ShowInterfaceLanguage() {
    // The lists keep the untranslated texts, so this can run again after a change of language.
    for (const auto& [window, tip] : _tips) {
        window->SetToolTip(wxGetTranslation(tip));
    }
    for (const auto& [text, label] : _rowLabels) {
        const wxString shown = wxGetTranslation(label);
        text->SetLabel(shown);
        // A longer translation widens the label instead of wrapping out of its row.
        const int width = std::max(100, text->GetTextExtent(shown).x);
        text->SetMinSize(wxSize(width, 18));
        text->SetSize(wxSize(width, 18));
    }
    wxWindow::Layout();
    Refresh();
}

void PanelTimeline::prv_OnPlay(wxCommandEvent& /*event*/) {
    // The frame's Play command plays the range; the toggle shows what playback does.
    _playButton->SetValue(!PerformerListSingleton::GetInstance()->IsPlaying());
    wxCommandEvent play(wxEVT_MENU, kPlay);
    // The event is posted, not handled on the spot, so the command runs after this handler has
    // returned.
    wxPostEvent(GetParent(), play);
    prv_Refocus();
}

void PanelTimeline::prv_OnLoop(wxCommandEvent& /*event*/) {
    SetLoopPlayback(!_loopPlayback);
    prv_Refocus();
}

void PanelTimeline::prv_OnMetronome(wxCommandEvent& /*event*/) {
    SetMetronomeOn(!_metronomeOn);
    prv_Refocus();
}

void PanelTimeline::prv_OnSpeed(wxCommandEvent& event) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    if (event.GetId() == kTortoise) {
        // A second press on the lit button goes back to normal speed, and switching one speed on
        // puts out the other button.
        const bool on = _tortoiseButton->GetValue();
        performers->SetPlaybackSpeed(on ? 1 : 0);
        SetSpeedButtons(on ? 0 : 2);
    } else {
        const bool on = _hareButton->GetValue();
        performers->SetPlaybackSpeed(on ? 2 : 0);
        SetSpeedButtons(on ? 1 : 2);
    }
    prv_Refocus();
}

void PanelTimeline::prv_OnVolume(wxCommandEvent& /*event*/) {
    // The slider runs from 0 to 100 and the media control from 0.0 to 1.0: 75 becomes 0.75.
    DrillMediaCtrl::Instance()->SetVolume(_volume->GetValue() / 100.0);
}

void PanelTimeline::prv_OnCommand(wxCommandEvent& event) {
    // The frame carries these out, as it does for its menu items of the same ids.
    wxCommandEvent command(wxEVT_MENU, event.GetId());
    wxPostEvent(GetParent(), command);
}

void PanelTimeline::prv_OnExpand(wxCommandEvent& /*event*/) {
    SetEventEditorExpanded(!_eventEditorExpanded);
    prv_Refocus();
}

void PanelTimeline::prv_OnIdle(wxIdleEvent& event) {
    OnIdleRebuild();
    // Loading ends at a time of the back end's choosing, so the change is noticed here and the
    // timeline repainted.
    if (HasMusic() != _musicShown) {
        _musicShown = HasMusic();
        prv_RefreshView();
    }
    if (_eventEditorExpanded && _eventsStale) {
        // Idle events stop when nothing else happens; asking for another keeps the set-by-set
        // rebuild going without user input.
        event.RequestMore();
    }
    event.Skip();
}

void PanelTimeline::prv_Refocus() {
    // A clicked button would otherwise keep the keyboard focus and receive the keys meant for the
    // parent.
    if (GetParent() != nullptr) {
        GetParent()->SetFocus();
    }
}

void PanelTimeline::prv_RefreshView() {
    if (_timeline != nullptr) {
        // Only queues a repaint, without erasing the background, so several calls in a row cost
        // one paint.
        _timeline->Refresh(false);
    }
}

void PanelTimeline::ValidateSelectedRange() {
    if (_toolRange.IsKeepCounts()) {
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        auto resolve = [sets](SetCountPosition position) {
            // Both ends go to the first count of their subset, and an end whose subset is gone
            // gets count 1.
            position.count = sets->SubsetExists(position.set, position.subset)
                                 ? sets->GetSubsetStartCount(position.set, position.subset, 0)
                                 : 1;
            return position;
        };
        _toolRange.SetStart(resolve(_toolRange.GetStart()));
        _toolRange.SetEnd(resolve(_toolRange.GetEnd()));
    }
    // The ends have to be settled first: outside playback this call places the tool range's
    // markers too, and the tool display is refreshed after that.
    UpdatePlaybackRange();
    ToolHandOver::Get().UpdateToolDisplay();
}
