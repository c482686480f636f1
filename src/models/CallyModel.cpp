#include "models/CallyModel.h"

#include "foundation/GlobalSettings.h"
#include "view/GLExtensions.h"

#include <cal3d/cal3d.h>
#include <wx/log.h>

#include <GL/gl.h>

#include <vector>

namespace {

// Shared by every model: skinned vertices with their normals interleaved, the
// faces, and the texture coordinates of the submesh being drawn.
std::vector<float>& CallyVertexBuffer() {
    static std::vector<float> buffer;
    return buffer;
}
std::vector<CalIndex>& CallyFaceBuffer() {
    static std::vector<CalIndex> buffer(45000);
    return buffer;
}
std::vector<float>& CallyTexCoordBuffer() {
    static std::vector<float> buffer;
    return buffer;
}

void CallySetMaterialColour(GLenum which, const unsigned char* colour, float* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = colour[i] / 255.0f;
    }
    glMaterialfv(GL_FRONT, which, out);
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

CallyModel::~CallyModel() { delete _calModel; }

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

int CallyModel::GetTriangleCount() const {
    int triangles = 0;
    for (CalMesh* mesh : _calModel->getVectorMesh()) {
        for (int s = 0; s < mesh->getSubmeshCount(); ++s) {
            triangles += mesh->getSubmesh(s)->getFaceCount();
        }
    }
    return triangles;
}

void CallyModel::render(bool lit) { renderMesh(false, lit, false); }

void CallyModel::renderMesh(bool /*wireframe*/, bool lit, bool /*highlight*/) {
    CalRenderer* renderer = _calModel != nullptr ? _calModel->getRenderer() : nullptr;
    if (renderer == nullptr) {
        wxLogError("CallyModel::renderMesh calModel doesn't exist");
        return;
    }
    if (!renderer->beginRendering()) {
        wxLogStatus("CallyModel::renderMesh Not rendering.");
        return;
    }
    glPolygonMode(GL_FRONT, GL_FILL);
    if (lit) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    const bool texturesOn = GlobalSettings::Instance()->IsPerformerTexturesEnabled();
    PFNGLACTIVETEXTUREARBPROC activeTexture = GLExtensions::ActiveTexture();
    PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture = GLExtensions::ClientActiveTexture();
    std::vector<float>& vertices = CallyVertexBuffer();
    std::vector<CalIndex>& faces = CallyFaceBuffer();
    std::vector<float>& texCoords = CallyTexCoordBuffer();

    const int meshCount = renderer->getMeshCount();
    for (int meshId = 0; meshId < meshCount; ++meshId) {
        const int submeshCount = renderer->getSubmeshCount(meshId);
        for (int submeshId = 0; submeshId < submeshCount; ++submeshId) {
            if (!renderer->selectMeshSubmesh(meshId, submeshId)) {
                continue;
            }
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

            const int vertexCount = renderer->getVertexCount();
            if (vertexCount <= 0) {
                // An empty submesh draws nothing; the others still do.
                continue;
            }
            if (vertices.size() < size_t(vertexCount) * 6) {
                vertices.resize(size_t(vertexCount) * 6);
            }
            // One skinning pass gives the positions and normals together.
            renderer->getVerticesAndNormals(vertices.data(), 0);
            const int faceCount = renderer->getFaceCount();
            if (faces.size() < size_t(faceCount) * 3) {
                faces.resize(size_t(faceCount) * 3);
            }
            renderer->getFaces(faces.data());
            glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), vertices.data());
            glNormalPointer(GL_FLOAT, 6 * sizeof(float), vertices.data() + 3);

            const int mapCount = renderer->getMapCount();
            int texCoordCount = 0;
            if (texturesOn && mapCount > 0) {
                if (texCoords.size() < size_t(vertexCount) * 2) {
                    texCoords.resize(size_t(vertexCount) * 2);
                }
                texCoordCount = renderer->getTextureCoordinates(0, texCoords.data());
            }
            const bool textured = texturesOn && mapCount > 0 && texCoordCount > 0;
            const bool twoUnits = textured && mapCount > 1 && activeTexture != nullptr && clientActiveTexture != nullptr;
            if (textured && !twoUnits) {
                auto* holder = static_cast<unsigned int*>(renderer->getMapUserData(0));
                if (holder == nullptr) {
                    wxLogError("CallyModel::renderMesh texture0 does not exist");
                } else {
                    glEnable(GL_TEXTURE_2D);
                    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                    glBindTexture(GL_TEXTURE_2D, *holder);
                    glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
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
                    glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
                }
                activeTexture(GL_TEXTURE0_ARB);
                clientActiveTexture(GL_TEXTURE0_ARB);
            }
            glDrawElements(GL_TRIANGLES, faceCount * 3, GL_UNSIGNED_INT, faces.data());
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
