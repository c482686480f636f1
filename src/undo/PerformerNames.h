#pragma once

#include "performers/PerformerGroup.h"

#include <memory>
#include <string>
#include <vector>

// The performers an action refers to, kept by name: a performer deleted and
// re-created between two steps is found again, a deleted one is skipped.
class PerformerNames {
public:
    PerformerNames() = default;
    explicit PerformerNames(const Group* group);

    void Add(const std::string& name) { _names.push_back(name); }
    const std::vector<std::string>& Get() const { return _names; }
    int GetCount() const { return static_cast<int>(_names.size()); }
    // A new unnamed group of the named performers that exist now.
    std::unique_ptr<PerformerGroup> MakeGroup() const;

private:
    std::vector<std::string> _names;
};
