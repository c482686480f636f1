#pragma once

#include "foundation/SetCountPosition.h"

#include <wx/string.h>

#include <string>

class Groups;

// What the performers ask of the drill's list of sets: the current place, the
// counts of sets and subsets, the tempo, and the few commands that move the
// current place. The set list installs its own at start-up; the base class
// stands for a drill without sets (one empty set 1, tempo 0) and changes nothing.
class DrillSetQueries {
public:
    virtual ~DrillSetQueries() = default;

    // The queries in use, never null.
    static DrillSetQueries& Get();
    // Installs the queries (null restores the default); the caller keeps ownership.
    static void Set(DrillSetQueries* queries);

    // False while the set list has not been made (asking would make it).
    virtual bool HasSetList() const;
    virtual int GetNumberOfSets() const;
    virtual int GetCurrentSet(int* subset = nullptr) const;
    virtual int GetCurrentCount() const;
    virtual int GetNextSet() const;
    virtual int GetNextCount() const;
    virtual SetCountPosition GetCurrentPosition() const;
    virtual int GetCountInCurrentSubset() const;
    virtual int GetCountsForSet(int set) const;
    virtual int GetCountsForSubset(int set, int subset) const;
    virtual int GetSubsetStartCount(int set, int subset, int offset) const;
    virtual int GetTotalSubsetCount() const;
    virtual bool SubsetExists(int set, int subset) const;
    // False when the subset does not exist.
    virtual bool IsHalt(int set, int subset) const;
    // The subset a set shows now, and how many subsets it has (0 without the set).
    virtual int GetCurrentSubsetOf(int set) const;
    virtual int GetSubsetCount(int set) const;
    virtual void GetNextSubset(int set, int subset, int* outSet, int* outSubset) const;
    virtual void GetPreviousSubset(int set, int subset, int* outSet, int* outSubset) const;
    virtual float GetTempo(int set) const;
    // The groups saved with a subset; null when it does not exist.
    virtual Groups* GetSubsetGroups(int set, int subset) const;

    virtual void SetCurrentSetAndSubset(int set, int subset, int offset);
    virtual void SetCurrentSetAndCount(int set, int count);
    virtual void SetSelectedCountText(const wxString& text);
    virtual void SetLargestStepText(const std::string& text);
};
