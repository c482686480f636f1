#pragma once

#include "props/Prop.h"
#include "props/PropSet.h"

// Grandstands on both sides of the field.
class PropStands : public PropSet {
public:
    PropStands();
    int Draw(unsigned int renderMode) override;

private:
    Prop _stands;
};
