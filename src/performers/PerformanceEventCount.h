#pragma once

#include "performers/Groups.h"

#include <memory>
#include <vector>

class PerformanceEventRect;

// The timeline's tally of the performance events at one count: one group per kind
// of event there, holding the performers that have it, and the flags that show them.
class PerformanceEventCount {
public:
    PerformanceEventCount() : _groups(std::make_unique<Groups>(true)) {}

    Groups* GetGroups() const { return _groups.get(); }
    int GetSet() const { return _set; }
    int GetCount() const { return _count; }
    int GetAbsoluteCount() const { return _absoluteCount; }
    void SetPlace(int set, int count, int absoluteCount) {
        _set = set;
        _count = count;
        _absoluteCount = absoluteCount;
    }
    // The flags are made and laid out by the window side; shared ownership lets the
    // tally dispose of them without knowing their class.
    std::vector<std::shared_ptr<PerformanceEventRect>>& GetRects() { return _rects; }

private:
    std::unique_ptr<Groups> _groups;
    int _set = 1;
    int _count = 0;
    int _absoluteCount = 0;
    std::vector<std::shared_ptr<PerformanceEventRect>> _rects;
};
