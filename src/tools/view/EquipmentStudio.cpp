/*
 * Stages one body model with its equipment in the field view, flanked by two boxes carrying a
 * banner. The class keeps no state of its own: OpenCamera pushes the view's camera state onto the
 * camera itself and CloseCamera pops it, so the two calls must be paired. A box comes from
 * MakeBannerBox, gets its picture through ShowBanner and is then lent to each Draw.
 */
#include "tools/view/EquipmentStudio.h"

#include "foundation/BodyPart.h"
#include "view/FrameAccess.h"
#include "foundation/Ids.h"
#include "view/Camera.h"
#include "models/ModelControl.h"
#include "props/Prop.h"
#include "view/GUI.h"

#include <wx/log.h>

#include <GL/gl.h>

void EquipmentStudio::OpenCamera(Gui* gui) {
    if (Camera* camera = gui->GetCamera()) {
        camera->PushState();
    }
    SetupCamera(gui);
}

void EquipmentStudio::CloseCamera(Gui* gui) {
    if (Camera* camera = gui->GetCamera()) {
        // Unlocked before the pop, so that the state given back does not meet a locked mode.
        camera->SetModeLocked(false);
        camera->PopState();
    }
}

void EquipmentStudio::SetupCamera(Gui* gui, bool tall) {
    Camera* camera = gui->GetCamera();
    if (camera == nullptr) {
        return;
    }
    camera->SetMode(cdz::kView3D);
    camera->SetMaxZoom(kMaxDistance, cdz::kView3D);
    camera->SetMode(cdz::kViewCloseUp);
    // The lock comes after the mode changes above, since it is meant to hold the close-up mode
    // they end in.
    camera->SetModeLocked(true);
    camera->SetPanMode(false);
    if (tall) {
        camera->LookAt(VECTOR3(-0.75f, -0.75f, 0.65f), VECTOR3(0.0f, 0.0f, 0.25f));
    } else {
        camera->LookAt(VECTOR3(-0.6f, -0.6f, 0.6f), VECTOR3(0.0f, 0.0f, 0.0f));
    }
}

std::unique_ptr<Prop> EquipmentStudio::MakeBannerBox() {
    auto box = std::make_unique<Prop>();
    box->SetSize(VECTOR3(0.35f, 0.1f, 0.1f));
    box->SetColor(VECTOR3(0.0f, 0.0f, 0.0f));
    box->SetPosition(VECTOR3(0.0f, 0.0f, 0.0f));
    box->SetAngle(0.0f);
    return box;
}

bool EquipmentStudio::ShowBanner(Prop& box, const wxImage& banner) {
    const bool valid = banner.IsOk();
    if (valid) {
        box.SetFaceImage(Prop::kFront, banner);
        box.SetFaceImage(Prop::kBack, banner);
    }
    // A picture that is not valid never reaches the box; its two faces are just switched off.
    box.SetFaceShow(Prop::kFront, valid);
    box.SetFaceShow(Prop::kBack, valid);
    return valid;
}

void EquipmentStudio::Draw(Gui* gui, Prop* box, const wxString& model, int instance) {
    const VECTOR4 outline(0.0f, 0.0f, 0.0f, 1.0f);
    glPushMatrix();
    // One box is drawn twice, at (0.5, 0.5) and (-0.5, 0.5), turned by opposite angles. A null box
    // leaves out both.
    if (box != nullptr) {
        glTranslatef(0.5f, 0.5f, -0.3f);
        glRotatef(-45.0f, 0.0f, 0.0f, 1.0f);
        box->Draw3D(GL_RENDER, false, outline, 1.0f);
        // The field view draws tools from the identity: the camera lives in the projection.
        glLoadIdentity();
        glTranslatef(-0.5f, 0.5f, -0.3f);
        glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
        box->Draw3D(GL_RENDER, false, outline, 1.0f);
    }
    glPopMatrix();
    gui->DrawEditorBackdrop(GL_RENDER);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -0.3f);
    ModelControl::Instance()->SetCurrentModel(model, instance);
    glPushMatrix();
    gui->RenderModel(cdz::kBodyBottom);
    glPopMatrix();
    glPushMatrix();
    gui->RenderModel(cdz::kBodyTop);
    glPopMatrix();
    glPopMatrix();
    // A fixed step per call: the animation moves on with the number of redraws, not with measured
    // time.
    gui->UpdateModelAnimation(0.001, cdz::kBodyBoth);
}
