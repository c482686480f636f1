#include "models/CallyDrawData.h"

#include "foundation/GlobalSettings.h"
#include "models/CallyModel.h"
#include "models/CallySkinning.h"

#include <wx/log.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace cdz::models::cally_detail {

namespace {

// Whether every face of the submesh has a twin on the same three corners, wound the other way.
bool CallyHasTwinFaces(CalCoreSubmesh& core) {
    const std::vector<CalCoreSubmesh::Vertex>& vertices = core.getVectorVertex();
    const std::vector<CalCoreSubmesh::Face>& faces = core.getVectorFace();
    if (faces.empty() || faces.size() % 2 != 0) {
        return false;
    }
    using Corner = std::array<float, 3>;
    using Key = std::array<Corner, 3>;
    auto corner = [&](CalIndex id) {
        const CalVector& p = vertices[size_t(id)].position;
        return Corner{p.x, p.y, p.z};
    };
    // The same triangle in the same winding gives one key whichever corner it starts from.
    auto key = [&](CalIndex a, CalIndex b, CalIndex c) {
        Key k{corner(a), corner(b), corner(c)};
        std::rotate(k.begin(), std::min_element(k.begin(), k.end()), k.end());
        return k;
    };
    std::map<Key, int> wound;
    for (const CalCoreSubmesh::Face& face : faces) {
        for (CalIndex id : face.vertexId) {
            if (size_t(id) >= vertices.size()) {
                return false;
            }
        }
        ++wound[key(face.vertexId[0], face.vertexId[1], face.vertexId[2])];
    }
    for (const CalCoreSubmesh::Face& face : faces) {
        if (wound.count(key(face.vertexId[0], face.vertexId[2], face.vertexId[1])) == 0) {
            return false;
        }
    }
    return true;
}

// The kept data of a core submesh; made on first use.
// A submesh freed and another made at the same address is noticed by its counts.
CallySubmeshData& CallySubmesh(CalCoreSubmesh* core) {
    const int vertexCount = core->getVertexCount();
    const int faceCount = core->getFaceCount();
    CallySubmeshData& data = CallyDraw().submeshes[core];
    if (data.vertexCount == vertexCount && data.faceCount == faceCount && !data.faces.empty()) {
        return data;
    }
    CallyDeleteSubmeshBuffers(data);
    data.vertexCount = vertexCount;
    data.faceCount = faceCount;
    data.faces.assign(size_t(faceCount) * 3, 0);
    const std::vector<CalCoreSubmesh::Face>& faces = core->getVectorFace();
    for (int f = 0; f < faceCount; ++f) {
        for (int k = 0; k < 3; ++k) {
            data.faces[size_t(f) * 3 + k] = faces[f].vertexId[k];
        }
    }
    data.twoFaced = CallyHasTwinFaces(*core);
    data.texCoords.assign(size_t(vertexCount) * 2, 0.0f);
    const auto& maps = core->getVectorVectorTextureCoordinate();
    data.hasTexCoords = !maps.empty() && int(maps[0].size()) >= vertexCount;
    for (int v = 0; data.hasTexCoords && v < vertexCount; ++v) {
        data.texCoords[size_t(v) * 2] = maps[0][v].u;
        data.texCoords[size_t(v) * 2 + 1] = maps[0][v].v;
    }
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available()) {
        GLuint names[2] = {0, 0};
        gl.genBuffers(2, names);
        data.faceBuffer = names[0];
        data.texCoordBuffer = names[1];
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, data.faceBuffer);
        gl.bufferData(GL_ELEMENT_ARRAY_BUFFER_ARB, GLsizeiptrARB(data.faces.size() * sizeof(CalIndex)),
                      data.faces.data(), GL_STATIC_DRAW_ARB);
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, data.texCoordBuffer);
        gl.bufferData(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(data.texCoords.size() * sizeof(float)),
                      data.texCoords.data(), GL_STATIC_DRAW_ARB);
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    }
    return data;
}

void CallySetMaterialColour(GLenum which, const unsigned char* colour, float* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = colour[i] / 255.0f;
    }
    glMaterialfv(GL_FRONT, which, out);
}

// A byte offset into the bound buffer, or a pointer into memory without buffers.
const void* CallyAt(const void* base, size_t byteOffset) {
    return static_cast<const char*>(base) + byteOffset;
}

// An attached mesh as a body draws it: the far copy that gives its shape when drawn far (or
// null), and whether it is a closed surface.
struct CallyMeshShape {
    CalMesh* mesh;
    CalMesh* far;
    bool closed;
};

// The skinned vertices of a submesh: those another body in the same pose skinned in this frame
// (nothing is written), or skinned into `into` and, with a pose, kept for the next body in it.
// Null when the vertices are only those in `into`.
const float* CallySkinPart(CalRenderer& renderer, CalModel& model, CalSubmesh& submesh, bool attached, int pose,
                           float* into) {
    // A part whose vertices follow the bones alone skins alike in alike poses.
    std::vector<float>* shared = nullptr;
    if (pose >= 0 && CallySkinning::FollowsBonesAlone(submesh)) {
        auto found = CallyDraw().shared.skinned.try_emplace({pose, submesh.getCoreSubmesh()});
        shared = &found.first->second;
        if (!found.second) {
            return shared->data();
        }
    }
    // One skinning pass gives the positions and normals together.
    if (attached) {
        renderer.getVerticesAndNormals(into, 0);
    } else if (!CallySkinning::SkinVerticesAndNormals(model, submesh, into)) {
        model.getPhysique()->calculateVerticesAndNormals(&submesh, into, 0);
    }
    if (shared == nullptr) {
        return nullptr;
    }
    shared->assign(into, into + size_t(submesh.getVertexCount()) * 6);
    return shared->data();
}

// Skins every submesh the renderer draws into one array, one after another, and lists them as
// parts (an empty submesh draws nothing; the others still do). Returns the vertices in all.
size_t CallyGatherParts(CalRenderer& renderer, CalModel& model, const std::vector<CallyMeshShape>& meshes, int pose,
                        std::vector<CallyPart>& parts) {
    CallyDrawData& draw = CallyDraw();
    parts.clear();
    size_t vertexTotal = 0;
    const int meshCount = renderer.getMeshCount();
    for (int meshId = 0; meshId < meshCount; ++meshId) {
        const int submeshCount = renderer.getSubmeshCount(meshId);
        for (int submeshId = 0; submeshId < submeshCount; ++submeshId) {
            if (!renderer.selectMeshSubmesh(meshId, submeshId)) {
                continue;
            }
            // The renderer counts the attached meshes in the order they were attached.
            const CallyMeshShape* mesh = meshId < int(meshes.size()) ? &meshes[size_t(meshId)] : nullptr;
            CalSubmesh* submesh = mesh != nullptr ? mesh->mesh->getSubmesh(submeshId) : nullptr;
            // Far away the attached submesh gives its material and its far copy's the shape.
            CalSubmesh* shape = submesh;
            if (submesh != nullptr && mesh->far != nullptr && submeshId < mesh->far->getSubmeshCount()) {
                shape = mesh->far->getSubmesh(submeshId);
            }
            CalCoreSubmesh* core = shape != nullptr ? shape->getCoreSubmesh() : nullptr;
            const int vertexCount = core != nullptr ? core->getVertexCount() : 0;
            if (vertexCount <= 0 || core->getFaceCount() <= 0) {
                continue;
            }
            CallySubmeshData& data = CallySubmesh(core);
            if (draw.vertices.size() < (vertexTotal + size_t(vertexCount)) * 6) {
                draw.vertices.resize((vertexTotal + size_t(vertexCount)) * 6 + 6 * 1024);
            }
            const float* skinned =
                CallySkinPart(renderer, model, *shape, shape == submesh, pose, draw.vertices.data() + vertexTotal * 6);
            parts.push_back(
                {meshId, submeshId, vertexTotal, &data, core, mesh->closed, skinned, submesh->getCoreMaterialId()});
            vertexTotal += size_t(vertexCount);
        }
    }
    return vertexTotal;
}

// Hands a body's skinned vertices to GL at once: the address they are drawn from (an offset
// into the streaming buffer when the driver has buffers).
const float* CallyUploadVertices(CallyDrawData& draw, size_t vertexTotal) {
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (!gl.Available()) {
        return draw.vertices.data();
    }
    if (draw.vertexBuffer == 0) {
        gl.genBuffers(1, &draw.vertexBuffer);
    }
    gl.bindBuffer(GL_ARRAY_BUFFER_ARB, draw.vertexBuffer);
    // A fresh store each time, so that GL never waits for the frame drawing from the last one.
    gl.bufferData(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(vertexTotal * 6 * sizeof(float)), draw.vertices.data(),
                  GL_STREAM_DRAW_ARB);
    return nullptr;
}

// The selected submesh's material as GL's front material (and colour, unlit).
void CallyApplyMaterial(CalRenderer& renderer, bool lit) {
    unsigned char colour[4];
    float value[4];
    renderer.getAmbientColor(colour);
    CallySetMaterialColour(GL_AMBIENT, colour, value);
    renderer.getDiffuseColor(colour);
    CallySetMaterialColour(GL_DIFFUSE, colour, value);
    if (!lit) {
        glColor4fv(value);
    }
    renderer.getSpecularColor(colour);
    CallySetMaterialColour(GL_SPECULAR, colour, value);
}

// GL's face culling as a body's parts leave it, so that a part changes only what differs.
struct CallyPartCulling {
    // Whether culling was on before the body; whether it is on now, and set to the back faces.
    const bool before;
    bool on = before;
    bool back = false;

    // The closed body itself hides its inner faces; the parts it wears may be open. A part that
    // carries its own back faces is culled too: drawn whole, its two sides fight over every
    // pixel's depth and show through each other.
    void Apply(const CallyPart& part) {
        if (part.closed || part.data->twoFaced) {
            if (!on) {
                glEnable(GL_CULL_FACE);
                on = true;
            }
            if (!back) {
                glCullFace(GL_BACK);
                back = true;
            }
        } else if (!before && on) {
            glDisable(GL_CULL_FACE);
            on = false;
        }
    }
};

// The texture units a body's parts may use, read once for the body.
struct CallyTextureUnits {
    bool on = GlobalSettings::Instance()->IsPerformerTexturesEnabled();
    PFNGLACTIVETEXTUREARBPROC active = GLExtensions::ActiveTexture();
    PFNGLCLIENTACTIVETEXTUREARBPROC clientActive = GLExtensions::ClientActiveTexture();
};

// How many texture units a part's draw has switched on.
enum class CallyTexturing { None, OneUnit, TwoUnits };

// Binds the selected submesh's textures (a colour map, and an alpha map on a second unit when
// there is one), with the part's texture coordinates.
CallyTexturing CallyBindTextures(CalRenderer& renderer, const CallySubmeshData& data, const CallyTextureUnits& units) {
    const int mapCount = renderer.getMapCount();
    const bool textured = units.on && mapCount > 0 && data.hasTexCoords;
    if (!textured) {
        return CallyTexturing::None;
    }
    const bool twoUnits = mapCount > 1 && units.active != nullptr && units.clientActive != nullptr;
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    const void* texCoords = data.texCoords.data();
    if (gl.Available()) {
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, data.texCoordBuffer);
        texCoords = nullptr;
    }
    if (!twoUnits) {
        auto* holder = static_cast<unsigned int*>(renderer.getMapUserData(0));
        if (holder == nullptr) {
            wxLogError("CallyModel::renderMesh texture0 does not exist");
        } else {
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glBindTexture(GL_TEXTURE_2D, *holder);
            glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        }
        return CallyTexturing::OneUnit;
    }
    for (int unit = 0; unit < 2; ++unit) {
        auto* holder = static_cast<unsigned int*>(renderer.getMapUserData(unit));
        if (holder == nullptr) {
            wxLogError(unit == 0 ? "CallyModel::renderMesh alpha texture0 does not exist"
                                 : "CallyModel::renderMesh alpha texture1 does not exist");
            continue;
        }
        units.active(GL_TEXTURE0_ARB + unit);
        units.clientActive(GL_TEXTURE0_ARB + unit);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, *holder);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    }
    units.active(GL_TEXTURE0_ARB);
    units.clientActive(GL_TEXTURE0_ARB);
    return CallyTexturing::TwoUnits;
}

void CallyReleaseTextures(CallyTexturing texturing, const CallyTextureUnits& units) {
    if (texturing == CallyTexturing::TwoUnits) {
        for (int unit = 1; unit >= 0; --unit) {
            units.active(GL_TEXTURE0_ARB + unit);
            units.clientActive(GL_TEXTURE0_ARB + unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
        }
    } else if (texturing == CallyTexturing::OneUnit) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
}

// Draws a part's faces over the vertex pointers set for it (its face buffer is left bound).
void CallyDrawFaces(const CallySubmeshData& data) {
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available()) {
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, data.faceBuffer);
        glDrawElements(GL_TRIANGLES, data.faceCount * 3, GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawElements(GL_TRIANGLES, data.faceCount * 3, GL_UNSIGNED_INT, data.faces.data());
    }
}

// Draws a body's skinned parts in full, one draw each, lit by GL (when lit) in the materials
// they wear; GL's state is left as it was found.
void CallyDrawFull(CalRenderer& renderer, const std::vector<CallyPart>& parts, size_t vertexTotal, bool lit) {
    CallyModel::DrawCounts& counts = CallyModel::Counts();
    for (const CallyPart& part : parts) {
        counts.triangles += part.data->faceCount;
    }
    counts.drawCalls += long(parts.size());
    CallyDrawData& draw = CallyDraw();
    const float* vertexBase = CallyUploadVertices(draw, vertexTotal);

    glPolygonMode(GL_FRONT, GL_FILL);
    if (lit) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
    }
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glMaterialf(GL_FRONT, GL_SHININESS, 64.0f);
    const CallyTextureUnits units;
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    CallyPartCulling culled{culling != GL_FALSE};
    // The vertices' buffer is bound from the upload until a part binds its texture coordinates.
    bool verticesBound = true;
    for (const CallyPart& part : parts) {
        renderer.selectMeshSubmesh(part.meshId, part.submeshId);
        CallyApplyMaterial(renderer, lit);
        culled.Apply(part);
        if (gl.Available() && !verticesBound) {
            gl.bindBuffer(GL_ARRAY_BUFFER_ARB, draw.vertexBuffer);
        }
        const size_t vertexBytes = part.firstVertex * 6 * sizeof(float);
        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), CallyAt(vertexBase, vertexBytes));
        glNormalPointer(GL_FLOAT, 6 * sizeof(float), CallyAt(vertexBase, vertexBytes + 3 * sizeof(float)));
        const CallyTexturing texturing = CallyBindTextures(renderer, *part.data, units);
        verticesBound = texturing == CallyTexturing::None;
        CallyDrawFaces(*part.data);
        CallyReleaseTextures(texturing, units);
    }
    if (gl.Available()) {
        gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    }
    if (culling) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (lit) {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_NORMALIZE);
    }
}

}  // namespace

}  // namespace cdz::models::cally_detail

using namespace cdz::models::cally_detail;

CallyModel::DrawCounts& CallyModel::Counts() {
    static DrawCounts counts;
    return counts;
}

float CallyModel::GetProjectedBodyHeight() {
    float modelview[16];
    float projection[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The origin in eye space, and the length a unit takes there (the model-view's scale).
    const float eye[4] = {modelview[12], modelview[13], modelview[14], modelview[15]};
    const float unit = std::sqrt(modelview[8] * modelview[8] + modelview[9] * modelview[9] + modelview[10] * modelview[10]);
    // The clip w of that point; a height h there spans h * projection[5] / w of the two clip units.
    const float w = projection[3] * eye[0] + projection[7] * eye[1] + projection[11] * eye[2] + projection[15] * eye[3];
    if (w <= 1e-6f) {
        // Behind the eye or on its plane: drawn in full, if at all.
        return 1e6f;
    }
    return 0.6f * unit * std::fabs(projection[5]) / w * 0.5f * float(viewport[3]);
}

namespace {
float gCallyFarBodyPixels = CallyModel::kFarBodyPixels;
}  // namespace

void CallyModel::SetFarBodyPixels(float pixels) { gCallyFarBodyPixels = pixels; }

float CallyModel::GetFarBodyPixels() { return gCallyFarBodyPixels; }

void CallyModel::render(bool lit) {
    renderMesh(false, lit, false, !_farMeshes.empty() && GetProjectedBodyHeight() < gCallyFarBodyPixels);
}

void CallyModel::render(bool lit, bool far) { renderMesh(false, lit, false, far); }

void CallyModel::renderMesh(bool /*wireframe*/, bool lit, bool /*highlight*/, bool far) {
    CalRenderer* renderer = _calModel != nullptr ? _calModel->getRenderer() : nullptr;
    if (renderer == nullptr) {
        wxLogError("CallyModel::renderMesh calModel doesn't exist");
        return;
    }
    PoseSkeleton();
    if (!renderer->beginRendering()) {
        wxLogStatus("CallyModel::renderMesh Not rendering.");
        return;
    }
    CallyDrawHere();
    // Far bodies share what a pose gives (all of them that one view draws at once).
    const int kept = _keptPose >= 0 && _keptPoseEra == CallyKeptPoseEra() ? _keptPose : -1;
    const int pose = far ? CallySharedPose(*_calModel, kept) : -1;
    // Kept between bodies: a body is drawn whole before the next one starts.
    static std::vector<CallyMeshShape> meshes;
    static std::vector<CallyPart> parts;
    meshes.clear();
    for (CalMesh* mesh : _calModel->getVectorMesh()) {
        bool closed = false;
        for (int id = 0; id < _cullMeshCount && !closed; ++id) {
            closed = mesh->getCoreMesh() == _coreModel->getCoreMesh(id);
        }
        meshes.push_back({mesh, far ? prv_FarMesh(mesh) : nullptr, closed});
    }
    const size_t vertexTotal = CallyGatherParts(*renderer, *_calModel, meshes, pose, parts);
    if (!parts.empty()) {
        DrawCounts& counts = Counts();
        ++counts.halves;
        counts.farHalves += far && HasFarBody() ? 1 : 0;
        if (far) {
            CallyDrawFar(renderer, _calModel->getCoreModel(), parts, vertexTotal, lit, pose);
        } else {
            CallyDrawFull(*renderer, parts, vertexTotal, lit);
        }
    }
    renderer->endRendering();
}
