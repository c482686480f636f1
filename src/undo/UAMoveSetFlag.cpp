/*
 * Keeps the tempo and counts of a set and its successor together with the timeline layout, and
 * exchanges them with the live values at each step. The live values are all read before the first
 * write, so what is stored for the next step is untouched by this one.
 */
#include "undo/UAMoveSetFlag.h"

#include "sets/DrillSetListSingleton.h"

UAMoveSetFlag::UAMoveSetFlag(DrillTimeline* timeline, int set) : _set(set) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (!timeline) {
        timeline = sets->GetTimeline();
    }
    if (timeline) {
        _layout = timeline->GetLayout();
    }
    _tempo[0] = sets->GetTempo(set);
    _counts[0] = sets->GetCountsForSet(set);
    if (set < sets->GetNumberOfSets()) {
        _tempo[1] = sets->GetTempo(set + 1);
        _counts[1] = sets->GetCountsForSet(set + 1);
    }
}

void UAMoveSetFlag::HandleUndo() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    DrillTimeline* timeline = sets->GetTimeline();
    const int n = sets->GetNumberOfSets();
    DrillTimeline::Layout layout = timeline ? timeline->GetLayout() : DrillTimeline::Layout();
    float tempo[2] = {_tempo[0], _tempo[1]};
    int counts[2] = {_counts[0], _counts[1]};
    bool inRange[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        const int s = _set + i;
        // The second slot counts only if a following set existed at construction, otherwise its
        // tempo is still -1. With set 5 the last of 5, a sixth set added later is therefore not
        // given the unset values.
        inRange[i] = s >= 1 && s <= n && (i == 0 || _tempo[1] >= 0.0f);
        if (inRange[i]) {
            tempo[i] = sets->GetTempo(s);
            counts[i] = sets->GetCountsForSet(s);
        }
    }
    if (timeline) {
        timeline->SetLayout(_layout);
    }
    for (int i = 0; i < 2; ++i) {
        if (inRange[i]) {
            sets->SetTempo(_tempo[i], _set + i);
            sets->SetCountsForSet(_set + i, _counts[i]);
        }
    }
    _layout = layout;
    for (int i = 0; i < 2; ++i) {
        if (inRange[i]) {
            _tempo[i] = tempo[i];
            _counts[i] = counts[i];
        }
    }
    if (timeline) {
        timeline->CalculateSetAndCount();
        timeline->UpdatePlaybackRange();
    }
}
