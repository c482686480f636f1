/*
 * Skins vertices on the CPU straight from the bone matrices. A check first settles whether
 * anything besides bones acts on the submesh; only then does the loop blend each vertex by its
 * influences into the caller's buffer. The bones are read as they stand, so the skeleton has to be
 * posed before the call.
 */
#include "models/CallySkinning.h"

#include <cal3d/cal3d.h>

#include <cmath>
#include <vector>

bool CallySkinning::FollowsBonesAlone(CalSubmesh& submesh) {
    CalCoreSubmesh* core = submesh.getCoreSubmesh();
    // The null test comes first because the spring count is read through the core submesh.
    return core != nullptr && submesh.getMorphTargetWeightCount() == 0 && submesh.getBaseWeight() == 1.0f &&
           core->getSpringCount() == 0 && !submesh.hasInternalData();
}

bool CallySkinning::SkinVerticesAndNormals(CalModel& model, CalSubmesh& submesh, float* out) {
    CalCoreSubmesh* core = submesh.getCoreSubmesh();
    if (!FollowsBonesAlone(submesh)) {
        return false;
    }
    std::vector<CalBone*>& bones = model.getSkeleton()->getVectorBone();
    const std::vector<CalCoreSubmesh::Vertex>& vertices = core->getVectorVertex();
    const int count = submesh.getVertexCount();
    // The output pointer moves on with the vertex, so the buffer must hold 6 * getVertexCount()
    // floats: 100 vertices need 600.
    for (int v = 0; v < count; ++v, out += 6) {
        const CalCoreSubmesh::Vertex& vertex = vertices[size_t(v)];
        const CalVector& position = vertex.position;
        const CalVector& normal = vertex.normal;
        float x = position.x;
        float y = position.y;
        float z = position.z;
        float nx = normal.x;
        float ny = normal.y;
        float nz = normal.z;
        // A vertex without influences keeps its core position and normal; for the others the sums
        // start from zero.
        if (!vertex.vectorInfluence.empty()) {
            x = y = z = nx = ny = nz = 0.0f;
            for (const CalCoreSubmesh::Influence& influence : vertex.vectorInfluence) {
                CalBone* bone = bones[size_t(influence.boneId)];
                const CalMatrix& m = bone->getTransformMatrix();
                const CalVector& t = bone->getTranslationBoneSpace();
                const float w = influence.weight;
                // Weights are used as stored: 0.75 and 0.25 on bones that give x = 4 and x = 8
                // make 3 + 2 = 5.
                x += w * (m.dxdx * position.x + m.dxdy * position.y + m.dxdz * position.z + t.x);
                y += w * (m.dydx * position.x + m.dydy * position.y + m.dydz * position.z + t.y);
                z += w * (m.dzdx * position.x + m.dzdy * position.y + m.dzdz * position.z + t.z);
                // A normal is a direction, so it takes the matrix without the translation.
                nx += w * (m.dxdx * normal.x + m.dxdy * normal.y + m.dxdz * normal.z);
                ny += w * (m.dydx * normal.x + m.dydy * normal.y + m.dydz * normal.z);
                nz += w * (m.dzdx * normal.x + m.dzdy * normal.y + m.dzdz * normal.z);
            }
        }
        out[0] = x;
        out[1] = y;
        out[2] = z;
        // Blending shortens normals when bones disagree: (0.5, 0.5, 0) has length 0.707 and is
        // scaled by 1.414.
        const float scale = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
        out[3] = nx * scale;
        out[4] = ny * scale;
        out[5] = nz * scale;
    }
    return true;
}
