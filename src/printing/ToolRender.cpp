/*
 * Lets the user choose the range, size, view point, file name and folder for a capture. Radio
 * events lead to the Choose and Apply methods, which update the panel's state and, for size and
 * view point, change the main canvas and camera at once. The canvas size found at construction is
 * put back by the destructor. The playback range is copied from the timeline again on display
 * updates while that choice is active.
 */
#include "printing/ToolRender.h"

#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "view/Camera.h"
#include "printing/PrintHelpers.h"
#include "sets/DrillSetListSingleton.h"
#include "view/MainView.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/myStaticText.h"
#include "widgets/wxSkinRadiobutton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace {

constexpr int kRangeIds[] = {1000, 1001};
constexpr int kSizeIds[] = {1002, 1004, 1005, 1006};
constexpr int kViewIds[] = {1007, 1008, 1010, 1011};
// Index of a radio id in the panel's list of eleven.
int RadioIndex(int id) {
    // The position here is the button's slot in _radios, so 1004 gives 3. The loop stops before
    // the closing 0, and an unknown id gives -1, which callers must avoid because they index with
    // the result directly.
    const int ids[11] = {1000, 1001, 1002, 1004, 1005, 1006, 1007, 1008, 1010, 1011, 0};
    for (int i = 0; i < 10; ++i) {
        if (ids[i] == id) return i;
    }
    return -1;
}

}  // namespace

ToolPanel* ToolRender::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolRenderPanel(parent);
    panel->SetTool(this);
    _panel = panel;
    UpdateToolDisplay();
    return panel;
}

ToolRenderPanel::ToolRenderPanel(wxWindow* parent) : ToolPanel(parent, true) {
    CreateSection0(_("Render"));
    wxSizer* section = GetSectionSizer(0);
    const auto text = [&](const wxString& label) {
        auto* t = new myStaticText(this, wxID_ANY, label);
        section->Add(t, 0, wxALL, 5);
        return t;
    };
    const auto radio = [&](int id, const wxString& label) {
        auto* r = new mySkinRadioButton(this, id, label);
        section->Add(r, 0, wxLEFT | wxBOTTOM, 5);
        // Filling the slot here is what allows the Bind loops and prv_Select below to reach the
        // buttons, so the radios must be created before those run.
        _radios[RadioIndex(id)] = r;
        return r;
    };
    text(_("Capture Range:"));
    radio(1000, _("Whole Production"));
    radio(1001, _("Playback Range"));
    text(_("Capture Size:"));
    radio(1002, _("Current Frame"));
    radio(1004, _("800x600 (4:3)"));
    radio(1005, _("1280x720 (16:9)"));
    radio(1006, _("1920x1080 (16:9)"));
    text(_("View Point:"));
    radio(1007, _("Current"));
    radio(1008, _("2D Whole Canvas"));
    radio(1010, _("3D Low Box"));
    radio(1011, _("3D High Box"));
    text(_("Filename:"));
    _fileName = new CdzTextCtrl(this, wxID_ANY, "Best_Drill_Ever", wxDefaultPosition, wxSize(112, 20));
    section->Add(_fileName, 0, wxALL, 5);
    text(_("Location:"));
    _locationLabel = text(wxEmptyString);
    auto* change = new myPropertiesButtonHalf(this, wxID_ANY, _("Change"));
    section->Add(change, 0, wxALL, 5);
    auto* render = new myPropertiesButton(this, wxID_ANY, _("Render"));
    section->Add(render, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AddSectionsToSizer();

    for (int id : kRangeIds) _radios[RadioIndex(id)]->GetRadioButton()->Bind(wxEVT_RADIOBUTTON, &ToolRenderPanel::OnCaptureRange, this);
    for (int id : kSizeIds) _radios[RadioIndex(id)]->GetRadioButton()->Bind(wxEVT_RADIOBUTTON, &ToolRenderPanel::OnCaptureSize, this);
    for (int id : kViewIds) _radios[RadioIndex(id)]->GetRadioButton()->Bind(wxEVT_RADIOBUTTON, &ToolRenderPanel::OnViewPoint, this);
    change->Bind(wxEVT_BUTTON, &ToolRenderPanel::OnButtonChange, this);
    render->Bind(wxEVT_BUTTON, &ToolRenderPanel::OnButtonRender, this);
    prv_Select(0, 1001);
    prv_Select(1, 1002);
    prv_Select(2, 1007);

    // Taken before a size choice can resize the canvas, so the destructor has the true starting
    // size. Without a canvas the assignment is skipped.
    if (wxWindow* canvas = prv_Canvas()) _originalSize = canvas->GetClientSize();
    CopyPlaybackRange();
    _location = cdz::misc::GetUserDocumentsDir(true);
    Layout();
    UpdateToolDisplay();
}

ToolRenderPanel::~ToolRenderPanel() {
    // The canvas is looked up again, as it may be gone by now, and a size that was not captured is
    // not applied.
    if (wxWindow* canvas = prv_Canvas(); canvas != nullptr && _originalSize.x > 0 && _originalSize.y > 0) {
        canvas->SetClientSize(_originalSize);
    }
}

// Follows frame, main view and GL window, giving null as soon as one is absent.
wxWindow* ToolRenderPanel::prv_Canvas() const {
    FrameAccess* frame = FrameAccess::Get();
    MainView* main = frame != nullptr ? frame->GetMainView() : nullptr;
    return main != nullptr ? main->GetGLWindow() : nullptr;
}

// Sets the marks of one group and leaves the choice fields to the callers. Group 1 with id 1005
// turns that button on and 1002, 1004 and 1006 off; the other groups are untouched.
void ToolRenderPanel::prv_Select(int group, int id) {
    const int* ids = group == 0 ? kRangeIds : group == 1 ? kSizeIds : kViewIds;
    const int count = group == 0 ? 2 : 4;
    for (int i = 0; i < count; ++i) _radios[RadioIndex(ids[i])]->SetValue(ids[i] == id);
    Refresh(false);
}

void ToolRenderPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    UpdateLocationLabel();
    // Keeps up with timeline changes while Playback Range is chosen. A whole production range
    // stays as it was set.
    if (_rangeChoice == 1001) CopyPlaybackRange();
}

void ToolRenderPanel::CopyPlaybackRange() {
    // Copies the two ends instead of keeping the pointer. Without a timeline range the previous
    // capture range stays.
    if (SetCountRange* range = cdz::print::TimelineRange()) {
        _captureRange.SetStart(range->GetStart());
        _captureRange.SetEnd(range->GetEnd());
    }
}

void ToolRenderPanel::ChooseCaptureRange(int id) {
    prv_Select(0, id);
    _rangeChoice = id;
    if (id == 1000) {
        // Runs from set 1 to the last set: with 12 sets the end is (12, 0, 0).
        _captureRange.SetStart(SetCountPosition(1, 0, 0));
        _captureRange.SetEnd(SetCountPosition(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 0, 0));
    } else {
        CopyPlaybackRange();
    }
}

void ToolRenderPanel::ApplyCaptureSize(int id) {
    _sizeChoice = id;
    // Current Frame leaves the canvas at whatever size it has now, including one set by an earlier
    // choice.
    if (id == 1002) return;
    wxSize size(0, 0);
    if (id == 1004) size = wxSize(800, 600);
    if (id == 1005) size = wxSize(1280, 720);
    if (id == 1006) size = wxSize(1920, 1080);
    if (wxWindow* canvas = prv_Canvas()) canvas->SetClientSize(size);
    if (FrameAccess* frame = FrameAccess::Get()) frame->RefreshViews();
}

// Current keeps the camera as it is. The other choices set the view mode, apply the capture size
// and then place the camera, in that order, because the 2D zoom is worked out from the resized
// canvas.
void ToolRenderPanel::ChooseViewPoint(int id) {
    prv_Select(2, id);
    if (id == 1007) return;
    FrameAccess* frame = FrameAccess::Get();
    Camera* camera = Gui::Instance()->GetCamera();
    int mode = cdz::kView3D;
    // This eye point serves the 3D Low Box; the two branches below replace it for the other views.
    VECTOR3 eye(0.0f, -15.71f, 14.14f);
    if (id == 1008) {
        mode = cdz::kView2D;
        eye = VECTOR3(0, 0, 0);
    } else if (id == 1011) {
        eye = VECTOR3(0.0f, -21.49f, 21.62f);
    }
    if (frame != nullptr) frame->SetViewMode(mode, true);
    ApplyCaptureSize(_sizeChoice);
    if (camera != nullptr) {
        if (id == 1008) {
            // The 1 by 1 fallback, like the max calls below, keeps the divisions away from zero.
            wxSize client(1, 1);
            if (wxWindow* canvas = prv_Canvas()) client = canvas->GetClientSize();
            const FieldSettings& field = FieldView::Get().GetFieldSettings();
            // Feet throughout (the half sizes are in tens of feet, the grid distances in feet); the
            // ortho zoom is tens of feet per pixel.
            const float width = field.GetHalfWidth() * 20.0f, depth = field.GetHalfDepth() * 20.0f;
            // Adds one major grid distance of margin on both sides. Half width 16 and distance 15
            // on 700 pixels give (320 + 30) / 700 = 0.5 feet per pixel.
            const float zx = (width + 2 * field.GetMajorDistance(0)) / std::max(1, client.x);
            const float zy = (depth + 2 * field.GetMajorDistance(1)) / std::max(1, client.y);
            // The larger ratio wins so that the field fits both ways: 0.5 across and 0.4 in depth
            // give a zoom of 0.05.
            camera->SetOrthoZoom(std::max(zx, zy) / 10.0f);
        }
        camera->LookAt(eye, VECTOR3(0, 0, 0));
    }
    if (frame != nullptr) frame->RefreshViews();
}

void ToolRenderPanel::OnCaptureRange(wxCommandEvent& event) { ChooseCaptureRange(event.GetId()); }

void ToolRenderPanel::OnCaptureSize(wxCommandEvent& event) {
    // The mark is set here because ApplyCaptureSize leaves the radios alone; ChooseViewPoint also
    // calls it just to reapply the size.
    prv_Select(1, event.GetId());
    ApplyCaptureSize(event.GetId());
}

void ToolRenderPanel::OnViewPoint(wxCommandEvent& event) { ChooseViewPoint(event.GetId()); }

void ToolRenderPanel::OnButtonChange(wxCommandEvent&) {
    const wxString folder = PromptOver(this)->ChooseFolder(_("Choose input directory"), _location);
    // An empty result means no folder was picked, so the old location stays.
    if (!folder.empty()) SetLocation(folder);
}

void ToolRenderPanel::OnButtonRender(wxCommandEvent&) {}

void ToolRenderPanel::SetLocation(const wxString& folder) {
    _location = folder;
    UpdateToolDisplay();
}

// Shortens a path with more than two folders to its volume and last folder, so "/data/shows/fall"
// becomes "/.../fall", while "/data/shows" is returned unchanged. The result is for display;
// _location keeps the full path.
wxString ToolRenderPanel::ShortenedLocation(const wxString& folder) {
    const wxFileName name = wxFileName::DirName(folder);
    const wxArrayString dirs = name.GetDirs();
    if (dirs.size() <= 2) return folder;
    wxString volume = name.GetVolume();
    return volume + "/.../" + dirs.back();
}

wxString ToolRenderPanel::GetLocationLabel() const { return _locationLabel->GetLabel(); }

wxString ToolRenderPanel::GetFileName() const { return _fileName->GetValue(); }

void ToolRenderPanel::UpdateLocationLabel() {
    _locationLabel->SetLabel(ShortenedLocation(_location));
    // The tooltip shows the full path that the label may cut. Layout follows because the new text
    // can change the label's width.
    _locationLabel->SetToolTip(_location);
    Layout();
    Refresh(false);
}
