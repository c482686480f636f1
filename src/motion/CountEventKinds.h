#pragma once

#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"

// One event of every kind side by side: a performer's state holds its eight in one
// block, and tables of states hold them by value.
struct CountEventKinds {
    CEAngleUpperBody upper;
    CEAngleLowerBody lower;
    CEEquipmentChange equipment;
    CEAnimation animation;
    CEInstrumentPose pose;
    CEMarchingTechnique technique;
    CEUniformChange uniform;
    CEEquipmentTexture texture;
};
