#pragma once

#include "models/CallyModel.h"

// A model whose equipment is a whole guard mesh (flag, saber, rifle), posed by
// cycles and one-shot actions; also every lower body.
class CallyFemale : public CallyModel {
public:
    CallyFemale(CalCoreModel* coreModel, const wxString& meshSelector) : CallyModel(coreModel, meshSelector) {}

    void PlayAction(int animationId, float fade) override;
    void SetEquipment(const wxString& name, int materialId) override;
    void SetCycle(int animationId, float unused) override;
};
