#include "models/CallyDrawData.h"

#include "models/CallyModel.h"

#include <algorithm>

namespace cdz::models::cally_detail {

CallyDrawData& CallyDraw() {
    static CallyDrawData data;
    return data;
}

bool CallyNamesLive(const CallyDrawData& draw) {
    return draw.context == GLExtensions::CurrentContext() && draw.contextsDestroyed == GLExtensions::ContextsDestroyed();
}

// Before drawing: kept data made in another context is dropped, not deleted (that context may be
// gone, and its names may stand for other objects here). Only caches go; they are made anew on use.
CallyDrawData& CallyDrawHere() {
    CallyDrawData& draw = CallyDraw();
    if (CallyNamesLive(draw)) {
        return draw;
    }
    draw.context = GLExtensions::CurrentContext();
    draw.contextsDestroyed = GLExtensions::ContextsDestroyed();
    draw.submeshes.clear();
    draw.farFaces.clear();
    draw.thumbnails.clear();
    draw.vertexBuffer = 0;
    draw.batch.vertexBuffer = 0;
    draw.batch.indexBuffer = 0;
    CallyForgetSharedPoses();
    return draw;
}

void CallyDeleteSubmeshBuffers(CallySubmeshData& data) {
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available() && CallyNamesLive(CallyDraw())) {
        const GLuint names[2] = {data.faceBuffer, data.texCoordBuffer};
        gl.deleteBuffers(2, names);
    }
    data.faceBuffer = data.texCoordBuffer = 0;
}

}  // namespace cdz::models::cally_detail

using namespace cdz::models::cally_detail;

void CallyModel::ReleaseDrawData(CalCoreMesh* mesh) {
    CallyDrawData& draw = CallyDraw();
    // Kept parts are known by their core submeshes' addresses.
    CallyForgetSharedPoses();
    draw.spareMeshes.erase(mesh);
    auto& submeshes = draw.submeshes;
    for (int s = 0; mesh != nullptr && s < mesh->getCoreSubmeshCount(); ++s) {
        const CalCoreSubmesh* core = mesh->getCoreSubmesh(s);
        auto found = submeshes.find(core);
        if (found != submeshes.end()) {
            CallyDeleteSubmeshBuffers(found->second);
            submeshes.erase(found);
        }
        // The far bodies' joined faces that took their faces from it.
        for (auto it = draw.farFaces.begin(); it != draw.farFaces.end();) {
            const bool uses = std::any_of(it->first.begin(), it->first.end(), [core](uintptr_t entry) {
                return (entry & ~uintptr_t(1)) == reinterpret_cast<uintptr_t>(core);
            });
            if (uses) {
                CallyDeleteFarFaces(it->second);
                it = draw.farFaces.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void CallyModel::ForgetTexture(unsigned int texture) {
    CallyDraw().thumbnails.erase(texture);
    CallyForgetSharedPoses();
}

void CallyModel::ReleaseDrawData(CalCoreModel* coreModel) {
    if (coreModel == nullptr) {
        return;
    }
    // Kept poses are known by their core model's and animations' addresses.
    CallyForgetKeptPoses();
    for (int meshId = 0; meshId < coreModel->getCoreMeshCount(); ++meshId) {
        ReleaseDrawData(coreModel->getCoreMesh(meshId));
    }
}
