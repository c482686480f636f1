#pragma once

#include <string>

// Anything that can be a member of a group (stand-in: the name).
class GroupableObject {
public:
    explicit GroupableObject(std::string name = std::string()) : _name(std::move(name)) {}
    virtual ~GroupableObject() {}

    virtual const std::string& GetName() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};
