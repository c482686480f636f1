#pragma once

#include "foundation/VECTOR3.h"

// Where a performer stands now, and whether it is a prop (which keeps its height).
struct PerformerPlace {
    VECTOR3 at;
    bool isProp = false;
};

// Every performer's current place, kept in long runs of memory instead of inside each
// performer: placing the whole band at a playback step writes one run, not 2000 objects.
// A place stays where it is while its performer lives (blocks are never moved or freed).
class PerformerPlaces {
public:
    // A place at the origin for a new performer; Give it back when the performer goes.
    static PerformerPlace* Take();
    static void Give(PerformerPlace* place);
    // Goes up whenever a place is taken or given back: a list of places kept is stale once it differs.
    static unsigned long long GetChanges();
};
