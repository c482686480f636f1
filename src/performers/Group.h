#pragma once

#include <memory>
#include <string>

class GroupableObject;
class Performer;

// A named, ordered group of objects (stand-in: the members the count-event tally uses).
class Group {
public:
    explicit Group(std::string name) : _name(std::move(name)) {}
    virtual ~Group() {}

    virtual std::shared_ptr<Performer> GetPerformerAt(int i) const = 0;
    virtual bool Add(std::shared_ptr<GroupableObject> obj) = 0;
    virtual bool Contains(std::string name) const = 0;
    virtual int GetCount() const = 0;

    std::string GetName() const { return _name; }

private:
    std::string _name;
};
