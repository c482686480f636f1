#include "performers/PerformerGroup.h"

#include "performers/Performer.h"

std::shared_ptr<Performer> PerformerGroup::GetPerformerAt(int i) const {
    if (i < 0 || i >= GetCount()) {
        return nullptr;
    }
    return _items[i].first.lock();
}

bool PerformerGroup::Add(std::shared_ptr<GroupableObject> obj) {
    auto performer = std::dynamic_pointer_cast<Performer>(obj);
    if (!performer || Contains(performer->GetName())) {
        return false;
    }
    _items.emplace_back(performer, performer->GetName());
    return true;
}

bool PerformerGroup::Contains(std::string name) const {
    for (const auto& item : _items) {
        if (item.second == name) {
            return true;
        }
    }
    return false;
}
