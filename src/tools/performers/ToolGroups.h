#pragma once

#include "tools/Tool.h"

#include <vector>

// The group tool (stand-in: it keeps the names of the group line last picked in
// group picking mode: registry index, group index, segment index).
class ToolGroups : public Tool {
public:
    virtual void ProcessGroupHit(int count, const int* names) { _groupHit.assign(names, names + count); }
    const std::vector<int>& GetGroupHit() const { return _groupHit; }

private:
    std::vector<int> _groupHit;
};
