/*
 * Runs the uniform editor as a tool: it creates the panel, brackets the tool's life with a saved
 * camera state, and draws the preview. The panel holds the editing state, and drawing asks it
 * afresh for the model group, uniform and logo prop. Region colours reach the shared core
 * materials only while a frame is drawn. Creating the panel pushes a camera state, which the
 * destructor pops.
 */
#include "tools/uniforms/ToolUniformEditor.h"

#include "foundation/BodyPart.h"
#include "view/FrameAccess.h"
#include "foundation/Ids.h"
#include "view/Camera.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "props/Prop.h"
#include "tools/uniforms/ToolUEPanel.h"
#include "uniforms/Uniform.h"
#include "view/GUI.h"

#include <cal3d/cal3d.h>
#include <GL/gl.h>

#include <vector>

ToolUniformEditor::ToolUniformEditor() : Tool(false), _gui(Gui::Instance()) {}

ToolUniformEditor::~ToolUniformEditor() {
    if (Camera* camera = _gui->GetCamera()) {
        camera->SetModeLocked(false);
        camera->PopState();
    }
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
}

ToolPanel* ToolUniformEditor::CreatePanel(wxWindow* parent) {
    _uniformPanel = new ToolUEPanel(parent);
    _panel = _uniformPanel;
    _uniformPanel->SetUniformEditorTool(this);
    if (Camera* camera = _gui->GetCamera()) {
        // Pushed before the preview camera is set up, so that the destructor's pop brings back the
        // view from before the editor opened.
        camera->PushState();
    }
    _uniformPanel->SetupPreviewCamera();
    if (auto* frame = dynamic_cast<FrameAccess*>(parent)) {
        frame->RefreshViews();
    }
    return _uniformPanel;
}

void ToolUniformEditor::UpdateToolDisplay() {
    if (_uniformPanel != nullptr) {
        _uniformPanel->UpdateToolDisplay();
    }
}

void ToolUniformEditor::Draw(unsigned int renderMode) {
    // Selection and feedback passes draw nothing here.
    if (renderMode != GL_RENDER || _uniformPanel == nullptr) {
        return;
    }
    ModelGroup* group = _uniformPanel->GetCurrentModelGroup();
    Uniform* uniform = _uniformPanel->GetCurrentUniform();
    _gui->DrawEditorBackdrop(renderMode);

    if (Prop* logo = _uniformPanel->GetLogoProp()) {
        const VECTOR4 red(1.0f, 0.0f, 0.0f, 1.0f);
        glPushMatrix();
        glTranslatef(0.5f, 0.5f, -0.3f);
        // The rotation follows the translation, so the board turns about its own origin, already
        // moved to (0.5, 0.5, -0.3), and not about the world's.
        glRotatef(-45.0f, 0.0f, 0.0f, 1.0f);
        logo->Draw3D(renderMode, false, red, 1.0f);
        // The second board from the world's placement again.
        glPopMatrix();
        glPushMatrix();
        glTranslatef(-0.5f, 0.5f, -0.3f);
        glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
        logo->Draw3D(renderMode, false, red, 1.0f);
        glPopMatrix();
    }
    if (group == nullptr) {
        return;
    }

    // The region colours are lent to the materials for this one draw.
    struct Lent {
        CalCoreMaterial* material;
        CalCoreMaterial::Color kept;
    };
    std::vector<Lent> lent;
    for (auto& part : group->GetParts()) {
        if (part->_overlayOff || uniform == nullptr) {
            continue;
        }
        CalCoreMaterial* material = _uniformPanel->GetCoreMaterial(part->_id, uniform->GetRegionMaterialId(part->_id));
        if (material == nullptr) {
            continue;
        }
        // The colour is read before it is overwritten. If two parts share a material of colour A,
        // the first entry keeps A and the second keeps the first part's colour; undoing the
        // second, then the first, ends at A. A return added between here and the restoring loop
        // would leave the materials coloured.
        lent.push_back({material, material->getDiffuseColor()});
        ToolUEPanel::ApplyColourToMaterial(material, part->_colour);
    }

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -0.3f);
    ModelControl::Instance()->SetCurrentModel(_uniformPanel->GetModelName(), _uniformPanel->GetModelInstance());
    glPushMatrix();
    _gui->RenderModel(cdz::kBodyBottom);
    glPopMatrix();
    glPushMatrix();
    _gui->RenderModel(cdz::kBodyTop);
    glPopMatrix();
    glPopMatrix();

    // Last lent first, so that a material two parts share gets its own colour back.
    for (auto it = lent.rbegin(); it != lent.rend(); ++it) {
        ToolUEPanel::SetMaterialColour(it->material, it->kept);
    }
}
