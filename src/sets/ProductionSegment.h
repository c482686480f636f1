#pragma once

// One segment of the show: one drill with its music (stand-in: the number of its
// first set, which the set list keeps in step with its own).
class ProductionSegment {
public:
    int GetStartingSet() const { return _startingSet; }
    void SetStartingSet(int n) { _startingSet = n; }

private:
    int _startingSet = 1;
};
