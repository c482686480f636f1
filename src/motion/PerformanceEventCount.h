#pragma once

#include "performers/Groups.h"

#include <memory>

// The timeline's tally of the performance events at one count (stand-in: its group registry).
class PerformanceEventCount {
public:
    PerformanceEventCount() : _groups(std::make_unique<Groups>(true)) {}

    Groups* GetGroups() const { return _groups.get(); }

private:
    std::unique_ptr<Groups> _groups;
};
