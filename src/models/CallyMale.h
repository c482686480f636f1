#pragma once

#include "models/CallyModel.h"

// A model whose equipment is an instrument: its mesh is attached by name stem
// ("trumpet" -> trumpet_mesh.xmf) and slots 0..2 take the instrument's poses.
class CallyMale : public CallyModel {
public:
    CallyMale(CalCoreModel* coreModel, const wxString& meshSelector) : CallyModel(coreModel, meshSelector) {}

    void SetEquipment(const wxString& name, int materialId) override;
    void SetMotionBlendUpper(int poseId, float unused) override;

private:
    bool _carriesNothing = false;  // "None" was put on last
    int _upperCycle = -2;          // the animation the upper-body pose left playing (-1 none, -2 not yet posed)
    // The pose last put on, and the mixer's takes then: while nobody else has taken the mixer
    // since, it still plays that pose as putting it on again would leave it.
    bool _upperPosed = false;
    int _upperPose = 0;
    unsigned long _upperPoseTakes = 0;
};
