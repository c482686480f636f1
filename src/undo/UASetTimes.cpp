/*
 * Records the timeline's set times, its music-tempo switch and each set's tempo as one State.
 * HandleUndo reads the current State, applies the kept one and keeps what it read, so calls
 * alternate between the two.
 */
#include "undo/UASetTimes.h"

#include "foundation/DrillTimeline.h"
#include "sets/DrillSetListSingleton.h"

#include <algorithm>

UASetTimes::UASetTimes() : UndoAction("UASetTimes"), _state(prv_Current()) {}

UASetTimes::State UASetTimes::prv_Current() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    State state;
    // Without a timeline the times stay empty and the switch false; the tempos are still taken.
    if (const DrillTimeline* timeline = sets->GetTimeline()) {
        state.setTimes = timeline->GetLayout().setTimes;
        state.musicTempo = timeline->IsUsingMusicTempo();
    }
    for (int set = 1; set <= sets->GetNumberOfSets(); ++set) {
        state.tempos.push_back(sets->GetTempo(set));
    }
    return state;
}

void UASetTimes::prv_Apply(const State& state) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // Sets may have come or gone since: with 5 kept tempos and 3 sets, only sets 1 to 3 are
    // written.
    const int n = std::min(sets->GetNumberOfSets(), static_cast<int>(state.tempos.size()));
    for (int set = 1; set <= n; ++set) {
        sets->SetTempo(state.tempos[static_cast<std::size_t>(set - 1)], set);
    }
    // The times go back last: the timeline lays the sets out from them and the tempos together.
    if (DrillTimeline* timeline = sets->GetTimeline()) {
        timeline->SetUseMusicTempo(state.musicTempo);
        // Edits a copy of the whole layout, so its other fields go back unchanged.
        DrillTimeline::Layout layout = timeline->GetLayout();
        layout.setTimes = state.setTimes;
        timeline->SetLayout(layout);
        timeline->UpdatePlaybackRange();
    }
}

bool UASetTimes::MatchesDrill() const { return prv_Current() == _state; }

void UASetTimes::HandleUndo() {
    State now = prv_Current();
    prv_Apply(_state);
    _state = std::move(now);
}
