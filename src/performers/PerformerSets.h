#pragma once

#include "performers/DrillSetQueries.h"

// The drill's sets as the performer and performer-list files ask them.
inline DrillSetQueries* PerformerSets() { return &DrillSetQueries::Get(); }
