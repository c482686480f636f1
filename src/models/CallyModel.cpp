#include "models/CallyModel.h"

#include "foundation/GlobalSettings.h"
#include "view/GLExtensions.h"

#include <cal3d/cal3d.h>
#include <wx/log.h>

#include <GL/gl.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

// The static part of a core submesh kept for drawing: its faces and texture
// coordinates (in buffer objects when the driver has them), shared by every
// model made from the core model. The skinned positions and normals change
// every frame and go through one streaming buffer.
struct CallySubmeshData {
    int vertexCount = 0;
    int faceCount = 0;
    bool hasTexCoords = false;
    std::vector<CalIndex> faces;
    std::vector<float> texCoords;
    GLuint faceBuffer = 0;
    GLuint texCoordBuffer = 0;
};

struct CallyDrawData {
    std::map<const CalCoreSubmesh*, CallySubmeshData> submeshes;
    // The skinned vertices and normals of one model, interleaved, all submeshes one after another.
    std::vector<float> vertices;
    GLuint vertexBuffer = 0;
};

CallyDrawData& CallyDraw() {
    static CallyDrawData data;
    return data;
}

void CallyDeleteSubmeshBuffers(CallySubmeshData& data) {
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();
    if (gl.Available()) {
        const GLuint names[2] = {data.faceBuffer, data.texCoordBuffer};
        gl.deleteBuffers(2, names);
    }
    data.faceBuffer = data.texCoordBuffer = 0;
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

}  // namespace

CallyModel::CallyModel(CalCoreModel* coreModel, const wxString& meshSelector) : _coreModel(coreModel) {
    for (int i = 0; i < kAnimationSlots; ++i) {
        _animationIds[i] = i;
    }
    _calModel = new CalModel(coreModel);
    if (meshSelector.empty()) {
        for (int id = 0; id < coreModel->getCoreMeshCount(); ++id) {
            _calModel->attachMesh(id);
        }
    } else {
        _calModel->attachMesh(0);
    }
    _calModel->setMaterialSet(0);
    _calModel->update(0.0f);
}

CallyModel::~CallyModel() {
    _farMeshes.clear();
    delete _calModel;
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

CalMesh* CallyModel::prv_FarMesh(CalMesh* mesh) {
    auto found = _farMeshes.find(mesh->getCoreMesh());
    if (found == _farMeshes.end()) {
        return nullptr;
    }
    if (!found->second.mesh) {
        found->second.mesh = std::make_unique<CalMesh>(found->second.core.get());
        found->second.mesh->setModel(_calModel);
    }
    return found->second.mesh.get();
}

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

void CallyModel::update(double elapsedSeconds) { _calModel->update(static_cast<float>(elapsedSeconds)); }

void CallyModel::SetAnimationTime(float time) { _calModel->getMixer()->setAnimationTime(time); }

void CallyModel::StopAction(float fade) {
    if (_currentAction < 0) {
        return;
    }
    const int id = _currentAction;
    _currentAction = -1;
    CalMixer* mixer = _calModel->getMixer();
    mixer->removeAction(id);
    if (fade > 0.0f) {
        // Only the last fade seconds of the animation play while it fades out.
        mixer->executeAction(id, 0.0f, fade, 1.0f, false);
        CalCoreAnimation* core = _coreModel->getCoreAnimation(id);
        for (CalAnimationAction* action : mixer->getAnimationActionList()) {
            if (action->getCoreAnimation() == core) {
                const float skip = core->getDuration() - fade;
                if (skip > 0.0f) {
                    action->update(skip);
                }
                break;
            }
        }
    }
}

void CallyModel::ExecuteAction(int animationId) {
    _calModel->getMixer()->executeAction(animationId, 0.1f, 0.1f, 1.0f, false);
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

void CallyModel::prv_ClearSlotCycle(int slot, float fade) {
    const int id = GetAnimationId(slot);
    if (id >= 0 && id < _coreModel->getCoreAnimationCount()) {
        _calModel->getMixer()->clearCycle(id, fade);
    }
}

void CallyModel::prv_BlendSlot(int slot, float weight, float fade) {
    const int id = GetAnimationId(slot);
    if (id >= 0 && id < _coreModel->getCoreAnimationCount()) {
        _calModel->getMixer()->blendCycle(id, weight, fade);
    }
}

void CallyModel::setMotionBlend(const float weights[4], int type, float fade) {
    for (int i = 0; i < 4; ++i) {
        _blendWeights[i] = weights[i];
    }
    StopAction(0.0f);
    if (type != _lastBlendType) {
        for (int i = 0; i < _coreModel->getCoreAnimationCount() && i < kAnimationSlots; ++i) {
            prv_ClearSlotCycle(i, fade);
        }
    }
    struct Mix {
        int type;
        int slots[4];  // the slot each of w0..w3 drives, -1 none
    };
    static const Mix kMixes[] = {
        {1610, {1, 2, -1, -1}},  {1611, {2, 3, -1, -1}},  {1612, {4, 5, -1, -1}},  {1613, {1, 9, -1, 6}},
        {1614, {9, 10, 6, 7}},   {1615, {10, 11, 7, 8}},  {1616, {1, 12, -1, 6}},  {1617, {12, 13, 6, 7}},
        {1618, {13, 14, 7, 8}},  {1620, {1, 15, -1, -1}}, {1621, {15, 16, -1, -1}}, {1622, {16, 17, -1, -1}},
        {1623, {1, 18, -1, 15}}, {1624, {18, 19, 15, 16}}, {1625, {19, 20, 16, 17}}, {1626, {1, 21, -1, 15}},
        {1627, {21, 22, 15, 16}}, {1628, {22, 23, 16, 17}},
    };
    if (type == 0) {
        prv_BlendSlot(0, 1.0f, fade);
    } else {
        for (const Mix& mix : kMixes) {
            if (mix.type != type) {
                continue;
            }
            for (int w = 0; w < 4; ++w) {
                if (mix.slots[w] >= 0) {
                    prv_BlendSlot(mix.slots[w], weights[w], fade);
                }
            }
            break;
        }
    }
    _lastBlendType = type;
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

namespace {
float gCallyFarBodyPixels = CallyModel::kFarBodyPixels;
}  // namespace

void CallyModel::SetFarBodyPixels(float pixels) { gCallyFarBodyPixels = pixels; }

float CallyModel::GetFarBodyPixels() { return gCallyFarBodyPixels; }

void CallyModel::render(bool lit) {
    renderMesh(false, lit, false, !_farMeshes.empty() && GetProjectedBodyHeight() < gCallyFarBodyPixels);
}

void CallyModel::render(bool lit, bool far) { renderMesh(false, lit, false, far); }

void CallyModel::ReleaseDrawData(CalCoreMesh* mesh) {
    auto& submeshes = CallyDraw().submeshes;
    for (int s = 0; mesh != nullptr && s < mesh->getCoreSubmeshCount(); ++s) {
        auto found = submeshes.find(mesh->getCoreSubmesh(s));
        if (found != submeshes.end()) {
            CallyDeleteSubmeshBuffers(found->second);
            submeshes.erase(found);
        }
    }
}

void CallyModel::ReleaseDrawData(CalCoreModel* coreModel) {
    if (coreModel == nullptr) {
        return;
    }
    for (int meshId = 0; meshId < coreModel->getCoreMeshCount(); ++meshId) {
        ReleaseDrawData(coreModel->getCoreMesh(meshId));
    }
}

void CallyModel::renderMesh(bool /*wireframe*/, bool lit, bool /*highlight*/, bool far) {
    CalRenderer* renderer = _calModel != nullptr ? _calModel->getRenderer() : nullptr;
    if (renderer == nullptr) {
        wxLogError("CallyModel::renderMesh calModel doesn't exist");
        return;
    }
    if (!renderer->beginRendering()) {
        wxLogStatus("CallyModel::renderMesh Not rendering.");
        return;
    }
    CallyDrawData& draw = CallyDraw();
    const GLExtensions::BufferObjects& gl = GLExtensions::Buffers();

    // Skin every submesh into one array and hand it to GL at once.
    struct Part {
        int meshId;
        int submeshId;
        size_t firstVertex;
        CallySubmeshData* data;
        bool closed;
    };
    std::vector<Part> parts;
    size_t vertexTotal = 0;
    const int meshCount = renderer->getMeshCount();
    for (int meshId = 0; meshId < meshCount; ++meshId) {
        const int submeshCount = renderer->getSubmeshCount(meshId);
        for (int submeshId = 0; submeshId < submeshCount; ++submeshId) {
            if (!renderer->selectMeshSubmesh(meshId, submeshId)) {
                continue;
            }
            // The renderer counts the attached meshes in the order they were attached.
            CalMesh* mesh = meshId < int(_calModel->getVectorMesh().size()) ? _calModel->getVectorMesh()[meshId] : nullptr;
            CalSubmesh* submesh = mesh != nullptr ? mesh->getSubmesh(submeshId) : nullptr;
            // Far away the attached submesh gives its material and its far copy's the shape.
            CalSubmesh* shape = submesh;
            CalMesh* farMesh = far && submesh != nullptr ? prv_FarMesh(mesh) : nullptr;
            if (farMesh != nullptr && submeshId < farMesh->getSubmeshCount()) {
                shape = farMesh->getSubmesh(submeshId);
            }
            CalCoreSubmesh* core = shape != nullptr ? shape->getCoreSubmesh() : nullptr;
            const int vertexCount = core != nullptr ? core->getVertexCount() : 0;
            if (vertexCount <= 0 || core->getFaceCount() <= 0) {
                // An empty submesh draws nothing; the others still do.
                continue;
            }
            CallySubmeshData& data = CallySubmesh(core);
            if (draw.vertices.size() < (vertexTotal + size_t(vertexCount)) * 6) {
                draw.vertices.resize((vertexTotal + size_t(vertexCount)) * 6 + 6 * 1024);
            }
            // One skinning pass gives the positions and normals together.
            if (shape == submesh) {
                renderer->getVerticesAndNormals(draw.vertices.data() + vertexTotal * 6, 0);
            } else {
                _calModel->getPhysique()->calculateVerticesAndNormals(shape, draw.vertices.data() + vertexTotal * 6, 0);
            }
            bool closed = false;
            for (int id = 0; id < _cullMeshCount && !closed; ++id) {
                closed = mesh->getCoreMesh() == _coreModel->getCoreMesh(id);
            }
            parts.push_back({meshId, submeshId, vertexTotal, &data, closed});
            vertexTotal += size_t(vertexCount);
        }
    }
    if (parts.empty()) {
        renderer->endRendering();
        return;
    }
    DrawCounts& counts = Counts();
    ++counts.halves;
    counts.farHalves += far && HasFarBody() ? 1 : 0;
    for (const Part& part : parts) {
        counts.triangles += part.data->faceCount;
    }
    counts.drawCalls += long(parts.size());
    const float* vertexBase = draw.vertices.data();
    if (gl.Available()) {
        if (draw.vertexBuffer == 0) {
            gl.genBuffers(1, &draw.vertexBuffer);
        }
        gl.bindBuffer(GL_ARRAY_BUFFER_ARB, draw.vertexBuffer);
        // A fresh store each time, so that GL never waits for the frame drawing from the last one.
        gl.bufferData(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(vertexTotal * 6 * sizeof(float)), draw.vertices.data(),
                      GL_STREAM_DRAW_ARB);
        vertexBase = nullptr;
    }

    glPolygonMode(GL_FRONT, GL_FILL);
    if (lit) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
    }
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    const bool texturesOn = GlobalSettings::Instance()->IsPerformerTexturesEnabled();
    PFNGLACTIVETEXTUREARBPROC activeTexture = GLExtensions::ActiveTexture();
    PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture = GLExtensions::ClientActiveTexture();

    for (const Part& part : parts) {
        renderer->selectMeshSubmesh(part.meshId, part.submeshId);
        CallySubmeshData& data = *part.data;
        unsigned char colour[4];
        float value[4];
        renderer->getAmbientColor(colour);
        CallySetMaterialColour(GL_AMBIENT, colour, value);
        renderer->getDiffuseColor(colour);
        CallySetMaterialColour(GL_DIFFUSE, colour, value);
        if (!lit) {
            glColor4fv(value);
        }
        renderer->getSpecularColor(colour);
        CallySetMaterialColour(GL_SPECULAR, colour, value);
        glMaterialf(GL_FRONT, GL_SHININESS, 64.0f);

        // The closed body itself hides its inner faces; the parts it wears may be open.
        if (part.closed) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else if (!culling) {
            glDisable(GL_CULL_FACE);
        }

        if (gl.Available()) {
            gl.bindBuffer(GL_ARRAY_BUFFER_ARB, draw.vertexBuffer);
        }
        const size_t vertexBytes = part.firstVertex * 6 * sizeof(float);
        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), CallyAt(vertexBase, vertexBytes));
        glNormalPointer(GL_FLOAT, 6 * sizeof(float), CallyAt(vertexBase, vertexBytes + 3 * sizeof(float)));

        const int mapCount = renderer->getMapCount();
        const bool textured = texturesOn && mapCount > 0 && data.hasTexCoords;
        const bool twoUnits = textured && mapCount > 1 && activeTexture != nullptr && clientActiveTexture != nullptr;
        const void* texCoords = data.texCoords.data();
        if (textured && gl.Available()) {
            gl.bindBuffer(GL_ARRAY_BUFFER_ARB, data.texCoordBuffer);
            texCoords = nullptr;
        }
        if (textured && !twoUnits) {
            auto* holder = static_cast<unsigned int*>(renderer->getMapUserData(0));
            if (holder == nullptr) {
                wxLogError("CallyModel::renderMesh texture0 does not exist");
            } else {
                glEnable(GL_TEXTURE_2D);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glBindTexture(GL_TEXTURE_2D, *holder);
                glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
            }
        } else if (twoUnits) {
            for (int unit = 0; unit < 2; ++unit) {
                auto* holder = static_cast<unsigned int*>(renderer->getMapUserData(unit));
                if (holder == nullptr) {
                    wxLogError(unit == 0 ? "CallyModel::renderMesh alpha texture0 does not exist"
                                         : "CallyModel::renderMesh alpha texture1 does not exist");
                    continue;
                }
                activeTexture(GL_TEXTURE0_ARB + unit);
                clientActiveTexture(GL_TEXTURE0_ARB + unit);
                glEnable(GL_TEXTURE_2D);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glBindTexture(GL_TEXTURE_2D, *holder);
                glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
            }
            activeTexture(GL_TEXTURE0_ARB);
            clientActiveTexture(GL_TEXTURE0_ARB);
        }
        if (gl.Available()) {
            gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, data.faceBuffer);
            glDrawElements(GL_TRIANGLES, data.faceCount * 3, GL_UNSIGNED_INT, nullptr);
            gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
        } else {
            glDrawElements(GL_TRIANGLES, data.faceCount * 3, GL_UNSIGNED_INT, data.faces.data());
        }
        if (twoUnits) {
            for (int unit = 1; unit >= 0; --unit) {
                activeTexture(GL_TEXTURE0_ARB + unit);
                clientActiveTexture(GL_TEXTURE0_ARB + unit);
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                glDisable(GL_TEXTURE_2D);
            }
        } else if (textured) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
        }
    }
    if (gl.Available()) {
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
    renderer->endRendering();
}
