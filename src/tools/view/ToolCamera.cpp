#include "tools/view/ToolCamera.h"

#include "view/FrameAccess.h"
#include "foundation/CameraView.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "view/Camera.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "view/MainView.h"
#include "widgets/myButtonArrow.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/myStaticText.h"
#include "view/GUI.h"

#include <wx/choice.h>
#include <wx/clntdata.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

namespace {

// The performer a choice entry stands for.
class PerformerNameData : public wxClientData {
public:
    explicit PerformerNameData(const std::string& name) : _name(name) {}
    std::string _name;
};

}  // namespace

const ToolCamera::Preset ToolCamera::kPresets[ToolCamera::kPresetCount] = {
    {wxTRANSLATE("Overhead (F5)"), VECTOR3(0.0f, -0.1f, 21.0f), VECTOR3(0.0f, 0.0f, 0.0f), cdz::kView2D},
    {wxTRANSLATE("High Press Box (F6)"), VECTOR3(0.0f, -21.49f, 21.62f), VECTOR3(0.0f, 0.0f, 0.0f), cdz::kView3D},
    {wxTRANSLATE("Low Press Box (F7)"), VECTOR3(0.0f, -15.71f, 14.14f), VECTOR3(0.0f, 0.0f, 0.0f), cdz::kView3D},
    {wxTRANSLATE("Backfield"), VECTOR3(17.8f, 18.08f, 9.65f), VECTOR3(2.67f, -1.99f, 0.0f), cdz::kView3D},
    {wxTRANSLATE("Medium Right"), VECTOR3(12.42f, -16.1f, 7.37f), VECTOR3(5.29f, -3.52f, 0.0f), cdz::kView3D},
    {wxTRANSLATE("Medium Left"), VECTOR3(-12.42f, -16.1f, 7.37f), VECTOR3(-5.29f, -3.52f, 0.0f), cdz::kView3D},
};

ToolPanel* ToolCamera::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolCPanel(parent);
    _panel = panel;
    panel->SetTool(this);
    return panel;
}

void ToolCamera::prv_FlyTo(FrameAccess* frame, const VECTOR3& eye, const VECTOR3& focus, int viewMode) {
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

wxBEGIN_EVENT_TABLE(ToolCPanel, ToolPanel)
    EVT_BUTTON(ToolCPanel::kIdHome, ToolCPanel::OnButtonHome)
    EVT_COMMAND_RANGE(ToolCPanel::kIdFirstPreset, ToolCPanel::kIdFirstPreset + ToolCamera::kPresetCount - 1,
                      wxEVT_BUTTON, ToolCPanel::OnButtonPreset)
    EVT_COMMAND_RANGE(ToolCPanel::kIdFirstRecall, ToolCPanel::kIdFirstRecall + 4, wxEVT_BUTTON,
                      ToolCPanel::OnButtonPreset)
    EVT_COMMAND_RANGE(ToolCPanel::kIdFirstUpdate, ToolCPanel::kIdFirstUpdate + 4, wxEVT_BUTTON,
                      ToolCPanel::OnButtonUpdateView)
    EVT_CHECKBOX(ToolCPanel::kIdFollow, ToolCPanel::OnCheckFollowPerformer)
    EVT_CHOICE(ToolCPanel::kIdPerformer, ToolCPanel::OnChoicePerformer)
wxEND_EVENT_TABLE()

ToolCPanel::ToolCPanel(wxWindow* parent) : ToolPanel(parent, true), _camera(Gui::Instance()->GetCamera()) {
    CreateSection0(_("Presets"));
    CreateSection1(_("Follow Performer"));
    wxSizer* presets = GetSectionSizer(0);
    presets->Add(new myPropertiesButton(this, kIdHome, _("Home")), 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM,
                 5);
    for (int i = 0; i < ToolCamera::kPresetCount; ++i) {
        presets->Add(new myPropertiesButton(this, kIdFirstPreset + i, wxGetTranslation(ToolCamera::kPresets[i].caption)),
                     0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    }
    _userDefinedLabel = new myStaticText(this, wxID_ANY, _("User Defined:"));
    presets->Add(_userDefinedLabel, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    for (int n = 0; n < 5; ++n) {
        _recallButtons[n] =
            new myButtonArrow(this, kIdFirstRecall + n, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, 4);
        grid->Add(_recallButtons[n], 0, wxRIGHT | wxTOP | wxBOTTOM, 3);
        grid->Add(new myStaticText(this, wxID_ANY, wxString::Format("F%d", n + 8)), 0,
                  wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
        _updateButtons[n] = new myPropertiesButtonHalf(this, kIdFirstUpdate + n, _("Update"));
        grid->Add(_updateButtons[n], 0, wxTOP, 3);
    }
    presets->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL);

    wxSizer* follow = GetSectionSizer(1);
    _selectPerformerLabel = new myStaticText(this, wxID_ANY, _("Select Performer:"));
    follow->Add(_selectPerformerLabel, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    _performerChoice = new wxChoice(this, kIdPerformer, wxDefaultPosition, wxSize(112, -1));
    follow->Add(_performerChoice, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    _followCheckBox = new mySkinCheckBox(this, kIdFollow, _("Follow Performer"));
    follow->Add(_followCheckBox, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    AddSectionsToSizer();
    Layout();
    UpdateToolDisplay();
}

FrameAccess* ToolCPanel::prv_Frame() const { return dynamic_cast<FrameAccess*>(GetParent()); }

void ToolCPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    _followCheckBox->SetValue(PerformerListSingleton::GetInstance()->IsFollowingPerformer());
    PopulatePerformerChoice();
}

void ToolCPanel::PopulatePerformerChoice() {
    _performerChoice->Clear();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    const std::shared_ptr<Performer> followed = list->GetFollowedPerformer();
    std::vector<std::shared_ptr<Performer>> performers;
    if (PerformerGroup* selection = list->GetSelection(false)) {
        for (int i = 0; i < selection->GetCount(); ++i) {
            if (auto performer = selection->GetPerformerAt(i)) {
                performers.push_back(performer);
            }
        }
    } else {
        performers = PerformerListSingleton::GetPerformerList();
    }
    int chosen = 0;
    for (const auto& performer : performers) {
        const int index = _performerChoice->Append(wxString::FromUTF8(performer->GetTag()),
                                                   new PerformerNameData(performer->GetName()));
        if (followed && followed->GetName() == performer->GetName()) {
            chosen = index;
        }
    }
    if (_performerChoice->GetCount() > 0) {
        _performerChoice->SetSelection(chosen);
    }
}

void ToolCPanel::OnButtonPreset(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id >= kIdFirstRecall && id < kIdFirstRecall + 5) {
        ToolCamera::RecallView(prv_Frame(), id - kIdFirstRecall);
    } else {
        ToolCamera::ApplyPreset(prv_Frame(), id - kIdFirstPreset);
    }
    UpdateToolDisplay();
}

void ToolCPanel::OnButtonUpdateView(wxCommandEvent& event) {
    // The 3D camera's eye and focus, whatever view is shown.
    GlobalSettings::Instance()->SetCameraView(CameraView(_camera->GetLocation(), _camera->GetFocus()),
                                              event.GetId() - kIdFirstUpdate);
}

void ToolCPanel::OnButtonHome(wxCommandEvent&) {
    Gui::Instance()->GetCameraGlide().Stop();
    _camera->ResetView();
    if (FrameAccess* frame = prv_Frame()) {
        frame->RefreshViews();
    }
    UpdateToolDisplay();
}

void ToolCPanel::OnCheckFollowPerformer(wxCommandEvent& event) {
    const bool on = PerformerListSingleton::GetInstance()->SetFollowPerformer(event.IsChecked());
    if (!on) {
        _followCheckBox->SetValue(false);
    }
    Gui::Instance()->GetCamera()->SetPanMode(!on);
    if (FrameAccess* frame = prv_Frame()) {
        frame->RefreshViews();
        frame->UpdateToggleToolbar();
    }
}

void ToolCPanel::OnChoicePerformer(wxCommandEvent&) {
    const int index = _performerChoice->GetSelection();
    if (index != wxNOT_FOUND && !_performerChoice->GetString(index).empty()) {
        if (auto* data = dynamic_cast<PerformerNameData*>(_performerChoice->GetClientObject(index))) {
            PerformerListSingleton::GetInstance()->SetFollowedPerformerName(data->_name);
        }
    }
    if (FrameAccess* frame = prv_Frame()) {
        frame->RefreshViews();
    }
}
