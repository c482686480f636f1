#pragma once

#include "foundation/VECTOR2.h"

// A performer's record for one subset (stand-in: the label that old move records carried).
class PerformerSubsetData {
public:
    explicit PerformerSubsetData(int subset = 0) : _subset(subset) {}

    int GetSubset() const { return _subset; }
    void SetLabel(const VECTOR2& direction, float length) {
        _labelDirection = direction;
        _labelLength = length;
    }
    VECTOR2 GetLabelDirection() const { return _labelDirection; }
    float GetLabelLength() const { return _labelLength; }

private:
    int _subset;
    VECTOR2 _labelDirection;
    float _labelLength = 0.0f;
};
