#include "models/CallyModel.h"

#include "models/CallyDrawData.h"

#include <cal3d/cal3d.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace cdz::models::cally_detail;

CallyModel::CallyModel(CalCoreModel* coreModel, const wxString& meshSelector) : _coreModel(coreModel) {
    for (int i = 0; i < kAnimationSlots; ++i) {
        _animationIds[i] = i;
    }
    _calModel = std::make_unique<CalModel>(coreModel);
    if (meshSelector.empty()) {
        for (int id = 0; id < coreModel->getCoreMeshCount(); ++id) {
            _calModel->attachMesh(id);
        }
    } else {
        _calModel->attachMesh(0);
    }
    _calModel->setMaterialSet(0);
    _calModel->update(0.0f);
    // Kept at hand: a playback step updates every body's mixer, and each lookup is a miss.
    _mixer = _calModel->getAbstractMixer();
    _morphs = coreModel->getCoreMorphAnimationCount() > 0;
    // A new body stands as made: it owes none of the steps recorded before it.
    SkipRecordedSteps();
}

CallyModel::~CallyModel() {
    _farMeshes.clear();
}

bool CallyModel::SetFarMesh(int coreMeshId, const std::shared_ptr<CalCoreMesh>& farMesh) {
    CalCoreMesh* full = coreMeshId >= 0 && coreMeshId < _coreModel->getCoreMeshCount()
                            ? _coreModel->getCoreMesh(coreMeshId) : nullptr;
    if (full == nullptr) {
        return false;
    }
    _farMeshes.erase(full);
    if (farMesh == nullptr || farMesh->getCoreSubmeshCount() != full->getCoreSubmeshCount()) {
        return false;
    }
    for (int s = 0; s < full->getCoreSubmeshCount(); ++s) {
        if (farMesh->getCoreSubmesh(s)->getCoreMaterialThreadId() != full->getCoreSubmesh(s)->getCoreMaterialThreadId()) {
            return false;
        }
    }
    _farMeshes[full].core = farMesh;
    return true;
}

bool CallyModel::HasFarBody() const {
    return _coreModel->getCoreMeshCount() > 0 && _farMeshes.count(_coreModel->getCoreMesh(0)) > 0;
}

bool CallyModel::AttachMesh(int coreMeshId) {
    CalCoreMesh* core = coreMeshId >= 0 && coreMeshId < _coreModel->getCoreMeshCount()
                            ? _coreModel->getCoreMesh(coreMeshId) : nullptr;
    auto spare = core != nullptr ? CallyDraw().spareMeshes.find(core) : CallyDraw().spareMeshes.end();
    if (spare == CallyDraw().spareMeshes.end() || spare->second.empty()) {
        return _calModel->attachMesh(coreMeshId);
    }
    std::vector<CalMesh*>& meshes = _calModel->getVectorMesh();
    for (CalMesh* mesh : meshes) {
        if (mesh->getCoreMesh() == core) {
            return true;
        }
    }
    // A new mesh would be the same: its faces, no morph weights; the materials are set anew.
    std::unique_ptr<CalMesh> mesh = std::move(spare->second.back());
    spare->second.pop_back();
    mesh->setModel(_calModel.get());
    meshes.push_back(mesh.release());
    return true;
}

bool CallyModel::DetachMeshKept(int coreMeshId) {
    CalCoreMesh* core = coreMeshId >= 0 && coreMeshId < _coreModel->getCoreMeshCount()
                            ? _coreModel->getCoreMesh(coreMeshId) : nullptr;
    std::vector<CalMesh*>& meshes = _calModel->getVectorMesh();
    auto found = std::find_if(meshes.begin(), meshes.end(), [core](CalMesh* mesh) { return mesh->getCoreMesh() == core; });
    if (core == nullptr || found == meshes.end()) {
        return _calModel->detachMesh(coreMeshId);
    }
    // Springs move a submesh's own vertices: such a mesh is not the same as a new one.
    for (int s = 0; s < (*found)->getSubmeshCount(); ++s) {
        if ((*found)->getSubmesh(s)->hasInternalData()) {
            return _calModel->detachMesh(coreMeshId);
        }
    }
    CallyDraw().spareMeshes[core].emplace_back(*found);
    meshes.erase(found);
    return true;
}

CalMesh* CallyModel::prv_FarMesh(CalMesh* mesh) {
    auto found = _farMeshes.find(mesh->getCoreMesh());
    if (found == _farMeshes.end()) {
        return nullptr;
    }
    if (!found->second.mesh) {
        // Skinning reads only the copy's core and its own (never changed) state, never its
        // model: every body of the core model shares one. A copy is kept while some body holds
        // it, and that body holds its core, so a live entry's core is the one it was made from.
        static std::map<const CalCoreMesh*, std::weak_ptr<CalMesh>> shared;
        std::weak_ptr<CalMesh>& entry = shared[found->second.core.get()];
        found->second.mesh = entry.lock();
        if (!found->second.mesh) {
            found->second.mesh = std::make_shared<CalMesh>(found->second.core.get());
            entry = found->second.mesh;
        }
    }
    return found->second.mesh.get();
}

void CallyModel::SetSubmeshMaterial(int meshId, int submeshIndex, int materialId) {
    if (meshId < 0 || meshId >= _coreModel->getCoreMeshCount()) {
        return;
    }
    CalMesh* mesh = _calModel->getMesh(meshId);
    if (mesh == nullptr || submeshIndex < 0 || submeshIndex >= mesh->getSubmeshCount()) {
        return;
    }
    mesh->getSubmesh(submeshIndex)->setCoreMaterialId(materialId);
}

void CallyModel::SetSubmeshMaterialSet(int meshId, int submeshIndex, int materialSet) {
    if (meshId < 0 || meshId >= _coreModel->getCoreMeshCount()) {
        return;
    }
    CalMesh* mesh = _calModel->getMesh(meshId);
    if (mesh == nullptr || submeshIndex < 0 || submeshIndex >= mesh->getSubmeshCount()) {
        return;
    }
    CalSubmesh* submesh = mesh->getSubmesh(submeshIndex);
    CalCoreSubmesh* core = submesh->getCoreSubmesh();
    if (core == nullptr) {
        return;
    }
    submesh->setCoreMaterialId(_coreModel->getCoreMaterialId(core->getCoreMaterialThreadId(), materialSet));
}

int CallyModel::GetTriangleCount(bool far) const {
    int triangles = 0;
    for (CalMesh* mesh : _calModel->getVectorMesh()) {
        const auto found = far ? _farMeshes.find(mesh->getCoreMesh()) : _farMeshes.end();
        for (int s = 0; s < mesh->getSubmeshCount(); ++s) {
            triangles += found != _farMeshes.end() ? found->second.core->getCoreSubmesh(s)->getFaceCount()
                                                   : mesh->getSubmesh(s)->getFaceCount();
        }
    }
    return triangles;
}
