/*
 * Runs the show in time: starts and stops playback, steps the performers' models and positions
 * from the clock or the music, and keeps the camera on a chosen performer. Starting sets the
 * reference times and the first-update flag. The repeated update calls turn these into a show
 * position in milliseconds, a current count and the share of the set gone by. Drawing goes through
 * a function in the "PLS" group that reads this share, and start and stop swap that function.
 * Stopping leaves the performers at the count reached.
 */
#include "performers/PerformerListSingleton.h"

#include "foundation/BodyPart.h"
#include "foundation/Clock.h"
#include "foundation/DebugTextStream.h"
#include "foundation/DrillListener.h"
#include "foundation/DrillTimeline.h"
#include "foundation/EditRecorder.h"
#include "foundation/FieldView.h"
#include "foundation/Misc.h"
#include "foundation/PerformerModels.h"
#include "foundation/PromptService.h"
#include "foundation/ToolHandOver.h"
#include "motion/DelayedCountEvents.h"
#include "performers/DrillSetQueries.h"
#include "performers/GOFunction.h"
#include "performers/Performer.h"
#include "performers/PerformerFormLinks.h"
#include "performers/PerformerSets.h"
#include "performers/PlaybackOutput.h"
#include "props/PropBase.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>

void PerformerListSingleton::ChooseLabelFont() {
    wxFont chosen = _labelFont;
    // A cancelled dialog changes nothing, so it leaves no undo step behind.
    if (PromptService::Get().ChooseFont(chosen)) {
        EditRecorder::Get().RecordLabelFont(_labelFont);
        _labelFont = chosen;
    }
}

void PerformerListSingleton::RefreshDrillPanel() {
    DrillListener::Notify([](DrillListener& listener) { listener.OnDrillPageRefresh(); });
}

// Acts as a toggle: called during a run, it stops the run. It gives up before changing anything
// with fewer than two sets or while a tool is editing the canvas.
void PerformerListSingleton::StartPlayback() {
    if (_isPlaying) {
        StopPlayback();
        return;
    }
    DrillSetQueries* sets = PerformerSets();
    if (sets->GetNumberOfSets() < 2) {
        GetDebugTextStream() << "NOTHING TO PLAY\n";
        return;
    }
    wxLogStatus("PLS::StartPlayback()");
    if (ToolHandOver::Get().IsToolEditingCanvas()) {
        wxBell();
        return;
    }
    PerformerFormLinks::Get().DeselectAllFormsExcept("");
    SetCountPosition start;
    if (_timeline != nullptr) {
        // The start is read before the range is pushed, and the range is popped once the set has
        // changed, so whatever that change does to the range does not outlast it.
        start = _timeline->GetPlaybackStart();
        _timeline->PushPlaybackRange();
    }
    sets->SetCurrentSetAndSubset(start.set, start.subset, 0);
    if (_timeline != nullptr) {
        _timeline->PopPlaybackRange();
    }
    _isPlaying = true;
    if (_timeline != nullptr) {
        _timeline->OnPlaybackStarted();
    }
    // The group is emptied first so that the moving picture's function replaces the still one;
    // StopPlayback swaps them back the same way.
    _functionList.DeleteGroup("PLS", true);
    _functionList.AddToObjectGroup(
        std::make_shared<GOFunction>(&PerformerListSingleton::RefreshDisplayedPerformers, "update"), "PLS");
    const bool rendering = _playbackOutput != nullptr && _playbackOutput->IsRendering();
    if (!rendering) {
        if (_playbackOutput != nullptr && _playbackOutput->HasMusic() && _playbackSpeed == 0 && _timeline != nullptr) {
            _playbackOutput->StartMusic(_timeline->GetCurrentTime());
        }
        _lastUpdateTime = Clock::Get().Now();
        _referenceTime = _lastUpdateTime;
    }
    _lastFromMusic = false;
    const int set = sets->GetCurrentSet();
    _startTime = _timeline != nullptr
                     ? _timeline->GetTimeAtSetAndCount(set, sets->GetSubsetStartCount(start.set, start.subset, 0))
                     : 0;
    _playbackPosition = _startTime.GetValue();
    // Milliseconds per count: a tempo of 120 gives 60000 / 120 = 500. A tempo of zero or less
    // gives 0 instead of dividing by it.
    _timePerCount = sets->GetTempo(set) > 0.0f ? static_cast<long long>(60000.0f / sets->GetTempo(set)) : 0;
    _firstUpdate = true;
    _countAdvanced = true;
}

void PerformerListSingleton::StopPlayback() {
    wxLogStatus("PLS::StopPlayback()");
    // Also silences the metronome and drops a late music start still waiting.
    if (_playbackOutput != nullptr) {
        _playbackOutput->StopMusic();
    }
    DrillSetQueries* sets = PerformerSets();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    const bool wasPlaying = _isPlaying;
    _isPlaying = false;
    cdz::misc::DropDelayedCountEvents();
    if (!wasPlaying) {
        return;
    }
    if (_timeline != nullptr) {
        _timeline->OnPlaybackStopped();
    }
    _functionList.DeleteGroup("PLS", true);
    _functionList.AddToObjectGroup(
        std::make_shared<GOFunction>(&PerformerListSingleton::prv_DrawAllPerformers, "DrawAllPerformers"), "PLS");
    if (_timeline != nullptr) {
        _timeline->PushPlaybackRange();
    }
    sets->SetCurrentSetAndSubset(set, subset, 0);
    if (_timeline != nullptr) {
        _timeline->PopPlaybackRange();
    }
    PerformerModels& models = PerformerModels::Get();
    for (const auto& performer : _performers) {
        // The count was read before the set was selected again above, so the performers stay where
        // the run stopped.
        performer->SetCurrentSetAndCount(set, count, false);
        if (!performer->IsProp()) {
            performer->SetLastAnimation(0);
            performer->MakeModelCurrent(models);
            models.SetLowerBodyBlend(0, 0.0f, 0.0f, 0.0f);
            models.SetAnimationTime(0.0f);
            models.UpdateModelAnimation(0.001, cdz::kBodyBoth);
        }
    }
    models.CatchUpModelAnimations();
    // Playback left the handles alone: they come to where the selection stands now.
    UpdateSelectionBounds(true, true);
}

// The time passed in is on the scale of its source: the clock's time, or with fromMusic the
// position in the show. A call moves on by one count at most, so a late call is caught up over the
// calls that follow.
void PerformerListSingleton::update(long long now, bool fromMusic) {
    if (!_isPlaying) {
        return;
    }
    DrillSetQueries* sets = PerformerSets();
    int subset = 0;
    int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    bool restartAtSet = false;
    bool restartAtSubset = false;
    if (_firstUpdate) {
        (subset > 0 ? restartAtSubset : restartAtSet) = true;
    }

    // The source of time changed (music started or stopped): carry the show
    // position over so that it neither jumps nor ends the run. On the music the
    // position is the music's own.
    if (fromMusic != _lastFromMusic && !_firstUpdate) {
        // Coming from the clock, the real time since the last step is kept as this step's delta.
        // The old and new times are on different scales, so subtracting them directly would give
        // nonsense.
        const long long sinceLast = _lastFromMusic ? 0 : Clock::Get().Now() - _lastUpdateTime.GetValue();
        // On the music the position comes out as the time passed in. Back on the clock, the
        // reference goes into the past by the part already played: start 10000, position 14000 and
        // time 500000 give 496000, so elapsed is 4000 at unscaled speed.
        _referenceTime = fromMusic ? _startTime : wxLongLong(now - (_playbackPosition - _startTime.GetValue()));
        _lastUpdateTime = now - sinceLast;
    } else if (fromMusic && _firstUpdate) {
        _referenceTime = _startTime;
        _lastUpdateTime = now;
    }
    _lastFromMusic = fromMusic;

    long long elapsed = now - _referenceTime.GetValue();
    long long delta = now - _lastUpdateTime.GetValue();
    if (now < _referenceTime.GetValue()) {
        _lastUpdateTime = now;
        return;
    }
    // The last update time is left alone here, so that short gaps add up until they reach 4 ms.
    if (delta < 4 && !_firstUpdate) {
        return;
    }
    // On the music the position is the music's, whatever the speed.
    if (!fromMusic) {
        if (_playbackSpeed == 2) {
            elapsed *= 4;
            delta *= 4;
        } else if (_playbackSpeed == 1) {
            elapsed /= 4;
            delta /= 4;
        }
    }
    const long long position = elapsed + _startTime.GetValue();
    _playbackPosition = position;

    bool advanced = false;
    const long long nextCountTime = _timeline != nullptr ? _timeline->GetTimeAtSetAndCount(set, count + 1) : position;
    if (_timeline != nullptr && position >= nextCountTime) {
        advanced = true;
        // A set of 16 counts ends with count 15: 15 + 1 >= 16 leads to count 0 of the next set.
        if (count + 1 >= sets->GetCountsForSet(set)) {
            ++set;
            sets->SetCurrentSetAndCount(set, 0);
        } else {
            sets->SetCurrentSetAndCount(set, count + 1);
            // The set's tempo takes hold on reaching count 1: 150 gives a ratio of 1.25 against
            // 120 and 400 ms per count. A tempo of 0 is read as 1 to keep the division defined.
            if (count + 1 == 1) {
                float tempo = sets->GetTempo(set);
                if (tempo == 0.0f) {
                    tempo = 1.0f;
                }
                restartAtSet = true;
                _tempoRatio = tempo / 120.0;
                _timePerCount = static_cast<long long>(60000.0f / tempo);
                if (_timeline->IsMetronomeOn() && _playbackOutput != nullptr) {
                    _playbackOutput->OnSetStarted(tempo, sets->GetCountsForSet(set), position - nextCountTime);
                }
            } else if (sets->GetCountInCurrentSubset() == 1) {
                restartAtSubset = true;
            }
        }
        _countAdvanced = true;
        const SetCountPosition current = sets->GetCurrentPosition();
        const SetCountPosition end = _timeline->GetPlaybackEnd();
        // True on the end position and past it; the last test catches the end's count reached
        // under a higher subset.
        const bool atEnd = current == end || end.IsBefore(current) ||
                           (current.set == end.set && current.count == end.count && current.subset > end.subset);
        if (set >= sets->GetNumberOfSets() || atEnd) {
            StopPlayback();
            // The stop above has to come first, since StartPlayback during a run would only stop
            // it. The return keeps the rest of this call from clearing the new run's first-update
            // flag.
            if (_timeline->IsLooping()) {
                StartPlayback();
            }
            return;
        }
    }
    if (!advanced && !restartAtSet) {
        _countAdvanced = false;
    }

    const long long setStart = _timeline != nullptr ? _timeline->GetTimeAtSetAndCount(set, 0) : 0;
    const long long setEnd = _timeline != nullptr ? _timeline->GetTimeAtSetAndCount(set + 1, 0) : 0;
    // A set lasting from 4000 to 12000 is at 0.25 when the position is 6000. A set without length
    // counts as 0, and the clamp holds positions outside the set to its ends.
    _setPercent = setEnd != setStart ? static_cast<double>(position - setStart) / static_cast<double>(setEnd - setStart)
                                     : 0.0;
    _setPercent = std::clamp(_setPercent, 0.0, 1.0);
    const double step = static_cast<double>(delta) / 1000.0;

    PerformerModels& models = PerformerModels::Get();
    if (restartAtSet || restartAtSubset) {
        for (const auto& performer : _performers) {
            performer->MakeModelCurrent(models);
            // The walk starts over: the time is set first, so that the steps the body owes
            // are not timed only to be overwritten.
            models.SetAnimationTime(_firstUpdate ? 0.0f : 0.5f);
            models.SetAnimationTimeFactor(performer->GetStepRate(set, subset) * static_cast<float>(_tempoRatio));
        }
    }
    // Each body takes the step when it is next drawn or posed: the 2D view draws none.
    models.StepModelAnimations(step);
    PlaceAllAtPercent(set, _setPercent);
    _lastUpdateTime = now;
    _firstUpdate = false;
}

// Acts only on an argument of -1. The fraction is the part of the current count gone by: 16 counts
// at 0.28125 make 4.5, and taking off count 4 leaves 0.5.
void PerformerListSingleton::RefreshDisplayedPerformers(int arg) {
    if (arg != -1) {
        return;
    }
    DrillSetQueries* sets = PerformerSets();
    const int counts = sets->GetCountsForSet(sets->GetCurrentSet());
    const float fraction =
        static_cast<float>(counts) * static_cast<float>(_setPercent) - static_cast<float>(sets->GetCurrentCount());
    for (const auto& performer : _performers) {
        if (performer->IsDisplayed()) {
            performer->AnimateAt(static_cast<float>(_setPercent), fraction);
        }
    }
}

// ---- Following a performer ----

bool PerformerListSingleton::SetFollowPerformer(bool on) {
    // With no performers, turning it on is refused and the result is false. The name survives
    // turning it off, so following resumes with the same performer as long as the list still has
    // one of that name.
    if (on && !_performers.empty()) {
        _followPerformer = true;
        if (!GetFollowedPerformer()) {
            std::shared_ptr<Performer> first = _selection.GetCount() > 0 ? _selection.GetPerformerAt(0) : nullptr;
            if (!first) {
                first = _performers.front();
            }
            _followedName = first ? first->GetName() : std::string();
        }
        FieldView::Get().SetCameraFollowing(true);
    } else {
        _followPerformer = false;
        FieldView::Get().SetCameraFollowing(false);
    }
    return _followPerformer;
}

std::shared_ptr<Performer> PerformerListSingleton::GetFollowedPerformer() const {
    if (_followedName.empty()) {
        return nullptr;
    }
    return GetPerformerByName(_followedName);
}
