/*
 * Answers with the fixed values of a drill that has one empty set and ignores the commands, so
 * callers can ask before a real set list is installed. Get and Set pass straight to ServiceSlot,
 * which holds the instance in use. An installed subclass replaces these answers through the
 * virtual calls.
 */
#include "performers/DrillSetQueries.h"

#include "foundation/ServiceSlot.h"

DrillSetQueries& DrillSetQueries::Get() { return ServiceSlot<DrillSetQueries>::Get(); }

void DrillSetQueries::Set(DrillSetQueries* queries) { ServiceSlot<DrillSetQueries>::Set(queries); }

bool DrillSetQueries::HasSetList() const { return false; }

int DrillSetQueries::GetNumberOfSets() const { return 0; }

int DrillSetQueries::GetCurrentSet(int* subset) const {
    // The subset is optional: the declared default argument is null.
    if (subset) {
        *subset = 0;
    }
    return 1;
}

int DrillSetQueries::GetCurrentCount() const { return 0; }

// Equal to the current set, as the next count equals the current count, so moving on from the
// default place stays there.
int DrillSetQueries::GetNextSet() const { return 1; }

int DrillSetQueries::GetNextCount() const { return 0; }

SetCountPosition DrillSetQueries::GetCurrentPosition() const { return SetCountPosition(); }

int DrillSetQueries::GetCountInCurrentSubset() const { return 0; }

int DrillSetQueries::GetCountsForSet(int) const { return 0; }

int DrillSetQueries::GetCountsForSubset(int, int) const { return 0; }

int DrillSetQueries::GetSubsetStartCount(int, int, int) const { return 0; }

int DrillSetQueries::GetTotalSubsetCount() const { return 0; }

bool DrillSetQueries::SubsetExists(int, int) const { return false; }

bool DrillSetQueries::IsHalt(int, int) const { return false; }

int DrillSetQueries::GetCurrentSubsetOf(int) const { return 0; }

int DrillSetQueries::GetSubsetCount(int) const { return 0; }

// Both outputs are written unchecked, so neither may be null. The place comes back unchanged: (3,
// 2) gives (3, 2).
void DrillSetQueries::GetNextSubset(int set, int subset, int* outSet, int* outSubset) const {
    *outSet = set;
    *outSubset = subset;
}

void DrillSetQueries::GetPreviousSubset(int set, int subset, int* outSet, int* outSubset) const {
    *outSet = set;
    *outSubset = subset;
}

// Zero here means a caller must check before dividing by the tempo.
float DrillSetQueries::GetTempo(int) const { return 0.0f; }

Groups* DrillSetQueries::GetSubsetGroups(int, int) const { return nullptr; }

void DrillSetQueries::SetCurrentSetAndSubset(int, int, int) {}

void DrillSetQueries::SetCurrentSetAndCount(int, int) {}

void DrillSetQueries::SetSelectedCountText(const wxString&) {}

void DrillSetQueries::SetLargestStepText(const std::string&) {}
