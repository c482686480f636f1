#pragma once

#include "undo/UndoAction.h"

#include <vector>

// The set times taken from the music and the tempos they give the sets: one recording
// (or one run of flag drags) in the music-sync dialog, undone and redone as one step.
class UASetTimes : public UndoAction {
public:
    // Takes the set times, the music-tempo switch and every set's tempo as they are now.
    UASetTimes();
    void HandleUndo() override;
    // Whether the drill holds exactly what this step keeps.
    bool MatchesDrill() const;

private:
    struct State {
        std::vector<long> setTimes;
        bool musicTempo = false;
        std::vector<float> tempos;
        bool operator==(const State& other) const = default;
    };
    static State prv_Current();
    static void prv_Apply(const State& state);

    State _state;
};
