#pragma once

class CalModel;
class CalSubmesh;

// Skinning a submesh by its model's skeleton as it stands: the positions and unit normals
// Cal3D's physique gives (six floats a vertex, one after another), worked out here with
// the same operations in the same order, without the physique's per-vertex calls.
class CallySkinning {
public:
    // False, with nothing written, for a submesh this does not skin (morph targets,
    // springs or data of its own): the physique skins those.
    static bool SkinVerticesAndNormals(CalModel& model, CalSubmesh& submesh, float* out);
    // Whether the submesh's skinned vertices depend on the bones and its core alone (no morph
    // targets, springs or data of its own), as those this skins.
    static bool FollowsBonesAlone(CalSubmesh& submesh);
};
