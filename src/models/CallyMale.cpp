#include "models/CallyMale.h"

#include "motion/CEInstrumentPose.h"

#include <cal3d/cal3d.h>

namespace {
std::string CallyMaleNarrow(const wxString& text) { return std::string(text.mb_str()); }
}  // namespace

void CallyMale::SetEquipment(const wxString& name, int materialId) {
    if (name == _equipment) {
        return;
    }
    // Asked for every body drawn: the name is compared with a kept text, not a converted one.
    static const wxString none("None");
    const bool nothing = name.empty() || name == none;
    // Carrying nothing is kept as no name: asked for nothing again while the pose it
    // left still plays, the body stands as it would be put (and its mixer is left alone).
    if (nothing && _carriesNothing && _upperCycle == _animationIds[0]) {
        return;
    }
    _carriesNothing = nothing;
    for (int slot = 0; slot < 3; ++slot) {
        prv_ClearSlotCycle(slot, 0.0f);
    }
    if (!_equipment.empty()) {
        _calModel->detachMesh(_coreModel->getCoreMeshId(CallyMaleNarrow(_equipment + "_mesh.xmf")));
        if (_equipment == "cymbal") {
            _calModel->detachMesh(_coreModel->getCoreMeshId("cymbalLeft18_mesh.xmf"));
        }
    }
    if (nothing) {
        _equipment.clear();
        _animationIds[0] = _animationIds[1] = _animationIds[2] = 0;
    } else {
        _equipment = name;
        auto attach = [this, materialId](const std::string& meshName) {
            const int meshId = _coreModel->getCoreMeshId(meshName);
            if (meshId >= 0 && _calModel->attachMesh(meshId)) {
                SetSubmeshMaterial(meshId, 0, materialId);
            }
        };
        attach(CallyMaleNarrow(name + "_mesh.xmf"));
        if (name == "cymbal") {
            attach("cymbalLeft18_mesh.xmf");
        }
        _animationIds[0] = _coreModel->getCoreAnimationId(CallyMaleNarrow(name + "Attention_animation.xaf"));
        _animationIds[1] = _coreModel->getCoreAnimationId(CallyMaleNarrow(name + "Play_animation.xaf"));
        _animationIds[2] = _coreModel->getCoreAnimationId(CallyMaleNarrow(name + "Pop_animation.xaf"));
    }
    SetMotionBlendUpper(CEInstrumentPose::POSE_ATTENTION, 0.0f);
}

void CallyMale::SetMotionBlendUpper(int poseId, float /*unused*/) {
    if (_coreModel->getCoreAnimationCount() < 3) {
        return;
    }
    // Asked for every body drawn: the pose put on again would take its cycle off and make it anew.
    if (_upperPosed && poseId == _upperPose && _upperPoseTakes == _mixerTakes && _currentAction < 0) {
        return;
    }
    for (int slot = 0; slot < 3; ++slot) {
        prv_ClearSlotCycle(slot, 0.0f);
    }
    _upperCycle = -1;
    if (poseId >= CEInstrumentPose::POSE_ATTENTION && poseId <= CEInstrumentPose::POSE_POP) {
        const int slot = poseId - CEInstrumentPose::POSE_ATTENTION;
        prv_BlendSlot(slot, 1.0f, 0.0f);
        const int id = GetAnimationId(slot);
        _upperCycle = id >= 0 && id < _coreModel->getCoreAnimationCount() ? id : -1;
    }
    _upperPosed = true;
    _upperPose = poseId;
    _upperPoseTakes = _mixerTakes;
}
