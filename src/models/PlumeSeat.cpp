/*
 * Works out how far to shift a plume mesh vertically so that it stands in a hat mesh, and applies
 * that shift. Lift measures both meshes as they are given, picks the plume's lowest vertices as
 * its foot, looks up the hat's surface under each of them and returns one height. Raise adds a
 * height to every vertex in place, so Lift has to run on the plume before Raise does.
 */
#include "models/PlumeSeat.h"

#include <cal3d/cal3d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The highest point at which the vertical line through (x, y) meets a face of the mesh.
std::optional<float> PlumeSeatTopAt(const CalCoreMesh& mesh, float x, float y) {
    std::optional<float> top;
    // The cast only opens the mesh's accessors; nothing here writes to it.
    auto& core = const_cast<CalCoreMesh&>(mesh);
    for (int s = 0; s < core.getCoreSubmeshCount(); ++s) {
        CalCoreSubmesh* submesh = core.getCoreSubmesh(s);
        const std::vector<CalCoreSubmesh::Vertex>& vertices = submesh->getVectorVertex();
        for (const CalCoreSubmesh::Face& face : submesh->getVectorFace()) {
            if (static_cast<size_t>(face.vertexId[0]) >= vertices.size() ||
                static_cast<size_t>(face.vertexId[1]) >= vertices.size() ||
                static_cast<size_t>(face.vertexId[2]) >= vertices.size()) {
                continue;
            }
            const CalVector& a = vertices[face.vertexId[0]].position;
            const CalVector& b = vertices[face.vertexId[1]].position;
            const CalVector& c = vertices[face.vertexId[2]].position;
            // Twice the signed area of the face seen from above. Its sign depends on the winding
            // and cancels in the divisions below, so faces turned either way count.
            const float area = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
            if (std::fabs(area) < 1e-12f) {
                continue;  // a face seen edge-on from above
            }
            const float wa = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / area;
            const float wb = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / area;
            // The three weights add up to one, and the point lies inside the face or on its edge
            // when none is negative.
            const float wc = 1.0f - wa - wb;
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f) {
                continue;
            }
            const float z = wa * a.z + wb * b.z + wc * c.z;
            top = top.has_value() ? std::max(*top, z) : z;
        }
    }
    return top;
}

template <class Visit>
void PlumeSeatEachVertex(const CalCoreMesh& mesh, Visit visit) {
    auto& core = const_cast<CalCoreMesh&>(mesh);
    for (int s = 0; s < core.getCoreSubmeshCount(); ++s) {
        for (const CalCoreSubmesh::Vertex& vertex : core.getCoreSubmesh(s)->getVectorVertex()) {
            visit(vertex.position);
        }
    }
}

}  // namespace

float PlumeSeat::Lift(const CalCoreMesh& plume, const CalCoreMesh& hat) {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    PlumeSeatEachVertex(plume, [&](const CalVector& p) {
        low = std::min(low, p.z);
        high = std::max(high, p.z);
    });
    float hatTop = std::numeric_limits<float>::lowest();
    PlumeSeatEachVertex(hat, [&](const CalVector& p) { hatTop = std::max(hatTop, p.z); });
    // With no vertices visited, the limits keep their starting values, so low stays above high.
    if (low > high || hatTop == std::numeric_limits<float>::lowest()) {
        return 0.0f;  // an empty mesh: nothing to seat
    }
    const float sink = 0.1f * (high - low);
    // The foot: the plume's lowest vertices, and the point amid them.
    std::vector<CalVector> foot;
    PlumeSeatEachVertex(plume, [&](const CalVector& p) {
        // The lowest vertex itself passes this test, so the foot is not empty and the averages
        // below divide by at least one.
        if (p.z <= low + sink) {
            foot.push_back(p);
        }
    });
    CalVector centre(0.0f, 0.0f, low);
    for (const CalVector& p : foot) {
        centre.x += p.x / static_cast<float>(foot.size());
        centre.y += p.y / static_cast<float>(foot.size());
    }
    // The centre is added after the averaging, so that it does not weigh in its own mean. It
    // catches a hat surface that lies under the middle of a hollow foot.
    foot.push_back(centre);
    // The lowest point of the hat's surface under the foot, so that no side of the foot floats;
    // a foot beside the hat stands on the hat's top.
    std::optional<float> surface;
    for (const CalVector& p : foot) {
        if (const std::optional<float> top = PlumeSeatTopAt(hat, p.x, p.y)) {
            surface = surface.has_value() ? std::min(*surface, *top) : *top;
        }
    }
    // For a plume from z 10 to 20 over a surface at 15, sink is 1 and the result is 4: the foot
    // moves from 10 to 14, one below the surface.
    return surface.value_or(hatTop) - sink - low;
}

void PlumeSeat::Raise(CalCoreMesh& mesh, float lift) {
    for (int s = 0; s < mesh.getCoreSubmeshCount(); ++s) {
        for (CalCoreSubmesh::Vertex& vertex : mesh.getCoreSubmesh(s)->getVectorVertex()) {
            vertex.position.z += lift;
        }
    }
}
