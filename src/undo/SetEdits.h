#pragma once

class DrillTimeline;

// The drill edits of the frame's set commands, each with its undo record: the
// record is made from the drill before the edit, then the edit is done at the
// current set and count. The frame's commands call these and then refresh their
// windows; without a window they edit (and undo) the drill alone.
class SetEdits {
public:
    // At the start of a set: a new set after it. Inside a set: the set is split
    // at the current count and the later part made a set. The current position
    // moves to the start of the new set. False when nothing was added.
    static bool AddSetAtCurrentPosition();
    // Splits the current subset at the current count; false at a count of 0 or
    // where a subset already starts.
    static bool InsertSubsetAtCurrentCount();
    // Deletes the current set (at subset 0) or the current subset; false when the
    // drill has fewer than two sets or the deletion was refused.
    static bool DeleteCurrentSet();
    // Makes the current set a subset of the set before it.
    static void ConvertPreviousSetToSubset();
    // Makes the current subset a set of its own.
    static void ConvertCurrentSubsetToSet();
    // A new first set; the current position moves to it.
    static void PrependSet();
    // Takes the selected performers out of the current subset (Remove) or all
    // others (Crop); false when nothing is selected.
    static bool RemoveSelectionFromSubset();
    static bool CropSelectionFromSubset();
};
