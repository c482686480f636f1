/*
 * Swaps the guard mesh a body carries and starts its one-shot actions and cycles on the Cal3D
 * mixer. Both kinds of motion share _currentAction, so starting either replaces the id the other
 * left. SetEquipment keeps the mesh's name, which the next change looks up to detach it.
 */
#include "models/CallyFemale.h"

#include <cal3d/cal3d.h>
#include <wx/log.h>

void CallyFemale::PlayAction(int animationId, float fade) {
    if (animationId == _currentAction) {
        return;
    }
    StopAction(fade);
    // Kept even when out of range: -1 starts nothing, and a second -1 returns early.
    _currentAction = animationId;
    if (animationId >= 0 && animationId < _coreModel->getCoreAnimationCount()) {
        // Locked at its end, so that the body keeps the action's last pose.
        GetMixer()->executeAction(animationId, fade, 0.0f, 1.0f, true);
    }
}

void CallyFemale::SetCycle(int animationId, float /*unused*/) {
    // The id left by an earlier call may be out of range, so it is checked before the mixer sees
    // it.
    if (_currentAction >= 0 && _currentAction < _coreModel->getCoreAnimationCount()) {
        GetMixer()->clearCycle(_currentAction, 0.0f);
    }
    _currentAction = animationId;
    if (animationId >= 0 && animationId < _coreModel->getCoreAnimationCount()) {
        GetMixer()->blendCycle(animationId, 0.5f, 0.0f);
    }
}

void CallyFemale::SetEquipment(const wxString& name, int materialId) {
    if (name == _equipment) {
        return;
    }
    if (!_equipment.empty()) {
        _calModel->detachMesh(_coreModel->getCoreMeshId(std::string(_equipment.mb_str())));
        if (_equipment == "guardFlagDown_mesh.xmf") {
            _calModel->detachMesh(_coreModel->getCoreMeshId("guardFlag_mesh.xmf"));
        }
    }
    // Carrying nothing (no name, or "None") is no mesh to attach.
    static const wxString none("None");
    if (name.empty() || name == none) {
        _equipment.clear();
        return;
    }
    // Kept before attaching, so a mesh that fails is logged once, not at every repeated request.
    _equipment = name;
    const int meshId = _coreModel->getCoreMeshId(std::string(name.mb_str()));
    if (meshId == -1 || !_calModel->attachMesh(meshId)) {
        wxLogError("CallyFemale::attachMesh - Failed to attach mesh name=%s meshId=%d", name, meshId);
        return;
    }
    CalMesh* mesh = _calModel->getMesh(meshId);
    if (mesh == nullptr) {
        wxLogError("CallyFemale::attachMesh - model does not have mesh with meshId=%d", meshId);
    } else if (mesh->getSubmeshCount() < 1) {
        wxLogError("CallyFemale::attachMesh - model does not have submesh at position=0");
    } else {
        mesh->getSubmesh(0)->setCoreMaterialId(materialId);
    }
}
