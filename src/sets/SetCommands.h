#pragma once

// The drill edits behind the frame's set commands: adding a set after the
// current one, deleting a set or a subset, and inserting a subset at a count.
// The frame's commands and the undo actions that re-create or remove sets both
// call these, so that the model can be edited (and undone) with no window.
class SetCommands {
public:
    // Tool id of the show manager, which stays open while sets are deleted.
    static constexpr int kShowManagerToolId = 808;

    // A new set of 8 counts next to the current set, with data for every performer.
    static void AddSet();
    // Deletes a whole set (subset 0) or one subset of it. adjustTimeline hands the
    // set's counts to the set before and drops its set time; keepPosition moves
    // the current position to that set number afterwards. False when refused.
    static bool DeleteSet(int set, int subset, bool adjustTimeline, bool keepPosition);
    // Splits the subset holding count into two (set -1: the current set); false
    // where a subset already starts at count.
    static bool InsertSubset(int set, int subset, int count);
};
