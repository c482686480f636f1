#pragma once

#include "props/Prop.h"
#include "props/PropSet.h"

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
