#pragma once

class CalCoreMesh;

// Where a plume stands on a hat. Plume meshes are made standing at one height over
// the head; worn with a lower or taller hat (or none) they would float or sink. The
// plume is lifted (or lowered) so that its foot sits in the hat's crown wherever the
// hat is: into the surface a tenth of the plume's height, so that no gap shows.
class PlumeSeat {
public:
    // The height to add to every vertex of the plume (both meshes as made, before any
    // skinning, z up) so that its foot sits in the hat.
    static float Lift(const CalCoreMesh& plume, const CalCoreMesh& hat);
    // Adds the lift to every vertex of the mesh.
    static void Raise(CalCoreMesh& mesh, float lift);
};
