#pragma once

#include <memory>
#include <string>

class Performer;

// A performer group's entry: the performer, weakly held, and the name it had
// when it was added (not updated when the performer is renamed).
class GroupItem {
public:
    GroupItem() = default;
    explicit GroupItem(const std::shared_ptr<Performer>& p);
    GroupItem(const GroupItem&) = default;
    GroupItem& operator=(const GroupItem& other);

    bool SetFrom(const std::shared_ptr<Performer>& p);
    bool IsValid() const { return !performer.expired(); }
    // Follows a performer that now carries the stored name, once the old one is gone.
    bool Relink();

    std::weak_ptr<Performer> performer;
    std::string name;
};
