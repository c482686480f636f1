#pragma once

#include "performers/GroupableObject.h"

#include <string>

// A performer (stand-in: its name).
class Performer : public GroupableObject {
public:
    explicit Performer(std::string name) : GroupableObject(std::move(name)) {}
};
