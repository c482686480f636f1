/*
 * Flies the camera to fixed viewpoints or to the user's stored views, whether asked by the panel's
 * buttons or by the frame's keys. Each request ends in prv_FlyTo, which switches the view mode if
 * needed, starts a glide suited to the projection and refreshes the views.
 */
#include "tools/view/ToolCamera.h"

#include "view/FrameAccess.h"
#include "foundation/CameraView.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "view/Camera.h"
#include "view/MainView.h"
#include "view/GUI.h"

#include <wx/intl.h>

static_assert(ToolCPanel::kPresetCount == ToolCamera::kPresetCount, "one button per fixed viewpoint");

// The order matters: buttons and keys pick entries by index, and keys 70 to 72 reach the first
// three. wxTRANSLATE only marks a caption for translation, so the panel still has to translate it.
const ToolCamera::Preset ToolCamera::kPresets[ToolCamera::kPresetCount] = {
    {wxTRANSLATE("Overhead (F5)"), VECTOR3(0.0f, -0.1f, 21.0f), VECTOR3(0.0f, 0.0f, 0.0f), cdz::kView2D},
    {wxTRANSLATE("High Press Box (F6)"), VECTOR3(0.0f, -21.49f, 21.62f), VECTOR3(0.0f, 0.0f, 0.0f), cdz::kView3D},
    {wxTRANSLATE("Low Press Box (F7)"), VECTOR3(0.0f, -15.71f, 14.14f), VECTOR3(0.0f, 0.0f, 0.0f), cdz::kView3D},
    {wxTRANSLATE("Backfield"), VECTOR3(17.8f, 18.08f, 9.65f), VECTOR3(2.67f, -1.99f, 0.0f), cdz::kView3D},
    {wxTRANSLATE("Medium Right"), VECTOR3(12.42f, -16.1f, 7.37f), VECTOR3(5.29f, -3.52f, 0.0f), cdz::kView3D},
    {wxTRANSLATE("Medium Left"), VECTOR3(-12.42f, -16.1f, 7.37f), VECTOR3(-5.29f, -3.52f, 0.0f), cdz::kView3D},
};

ToolPanel* ToolCamera::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolCPanel(parent, this);
    _panel = panel;
    panel->SetTool(this);
    return panel;
}

void ToolCamera::prv_FlyTo(FrameAccess* frame, const VECTOR3& eye, const VECTOR3& focus, int viewMode) {
    // The mode is switched before the projection is tested, so the branch below sees the camera as
    // the new view leaves it.
    if (frame != nullptr && frame->GetMainView() != nullptr && frame->GetMainView()->GetViewMode() != viewMode) {
        frame->SetViewMode(viewMode, true);
    }
    Gui* gui = Gui::Instance();
    Camera& camera = *gui->GetCamera();
    if (camera.IsPerspective()) {
        gui->GetCameraGlide().FlyTo(camera, eye, focus);
    } else {
        // From overhead the 2D view shows the whole field around the focus.
        const FieldSettings& field = FieldView::Get().GetFieldSettings();
        // Works on a copy of the state, so the camera itself moves only through the glide. The eye
        // is unused here: a focus at 0 and a half width of 10 show x from -10 to 10.
        CameraState target = camera.GetState();
        Camera::ShowOrthoRectState(target, VECTOR2(focus[0] - field.GetHalfWidth(), focus[1] - field.GetHalfDepth()),
                                   VECTOR2(focus[0] + field.GetHalfWidth(), focus[1] + field.GetHalfDepth()));
        gui->GetCameraGlide().GlideTo(camera, target);
    }
    if (frame != nullptr) {
        frame->RefreshViews();
    }
}

void ToolCamera::ApplyPreset(FrameAccess* frame, int preset) {
    // An index outside the table is ignored.
    if (preset < 0 || preset >= kPresetCount) {
        return;
    }
    const Preset& p = kPresets[preset];
    prv_FlyTo(frame, p.eye, p.focus, p.viewMode);
}

void ToolCamera::RecallView(FrameAccess* frame, int slot) {
    const CameraView view = GlobalSettings::Instance()->GetCameraView(slot);
    prv_FlyTo(frame, view.GetLocation(), view.GetFocus(), cdz::kView3D);
}

// Returns whether the id was one of these keys: 71 applies preset 1, 75 recalls slot 2, and 78 is
// left to the caller.
bool ToolCamera::ApplyKey(FrameAccess* frame, int id) {
    if (id >= 70 && id <= 72) {
        ApplyPreset(frame, id - 70);
        return true;
    }
    if (id >= 73 && id <= 77) {
        RecallView(frame, id - 73);
        return true;
    }
    return false;
}
