#pragma once

#include "foundation/VECTOR2.h"

// Takes the subset of each move read from an old drill file, and its label
// where the file kept one inside the move. The reader of a performer's set
// data installs itself for the length of its read.
class LegacyLabelSink {
public:
    virtual ~LegacyLabelSink() = default;
    virtual void OnLegacySubset(int subset) = 0;
    virtual void OnLegacyLabel(const VECTOR2& direction, float length) = 0;

    static LegacyLabelSink* Current() { return s_current; }
    static void SetCurrent(LegacyLabelSink* sink) { s_current = sink; }

private:
    static inline LegacyLabelSink* s_current = nullptr;
};
