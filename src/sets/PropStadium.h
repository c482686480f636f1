#pragma once

#include "sets/Prop.h"
#include "sets/PropSet.h"

// A full stadium: stands on both sides and ends, and three light towers a side.
class PropStadium : public PropSet {
public:
    PropStadium();
    int Draw(unsigned int renderMode) override;

private:
    Prop _side;
    Prop _end;
    Prop _lights;
};
