#pragma once

#include "sets/Prop.h"
#include "sets/PropSet.h"

// Grandstands on both sides of the field.
class PropStands : public PropSet {
public:
    PropStands();
    int Draw(unsigned int renderMode) override;

private:
    Prop _stands;
};
