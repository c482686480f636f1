#pragma once

#include "performers/Group.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A group of performers held by weak reference with their names (stand-in).
class PerformerGroup : public Group {
public:
    PerformerGroup(std::string name, bool /*trackMembership*/, bool /*fromSet*/) : Group(std::move(name)) {}

    std::shared_ptr<Performer> GetPerformerAt(int i) const override;
    bool Add(std::shared_ptr<GroupableObject> obj) override;
    bool Contains(std::string name) const override;
    int GetCount() const override { return static_cast<int>(_items.size()); }

private:
    std::vector<std::pair<std::weak_ptr<Performer>, std::string>> _items;
};
