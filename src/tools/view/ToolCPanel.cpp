/*
 * Builds the camera panel and turns its controls into camera flights, stored views and a choice of
 * performer to follow. Button ids carry the index: a handler subtracts the first id of its range
 * to get a preset or a slot. Flights go through the Link given to the constructor, while Home and
 * Update act on the shared camera directly. The followed performer and the follow state live in
 * the performer list, and UpdateToolDisplay copies them back into the controls.
 */
#include "tools/view/ToolCPanel.h"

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
    // Holds the name instead of a pointer, so an entry neither keeps a performer alive nor dangles
    // when one is removed.
    explicit PerformerNameData(const std::string& name) : _name(name) {}
    std::string _name;
};

}  // namespace

// The ranges cover ids 5100 to 5105 for presets, 11 to 15 for recalls and 6 to 10 for updates.
// Presets and recalls share one handler, which tells them apart by id, so the ranges must not
// overlap.
wxBEGIN_EVENT_TABLE(ToolCPanel, ToolPanel)
    EVT_BUTTON(ToolCPanel::kIdHome, ToolCPanel::OnButtonHome)
    EVT_COMMAND_RANGE(ToolCPanel::kIdFirstPreset, ToolCPanel::kIdFirstPreset + ToolCPanel::kPresetCount - 1,
                      wxEVT_BUTTON, ToolCPanel::OnButtonPreset)
    EVT_COMMAND_RANGE(ToolCPanel::kIdFirstRecall, ToolCPanel::kIdFirstRecall + 4, wxEVT_BUTTON,
                      ToolCPanel::OnButtonPreset)
    EVT_COMMAND_RANGE(ToolCPanel::kIdFirstUpdate, ToolCPanel::kIdFirstUpdate + 4, wxEVT_BUTTON,
                      ToolCPanel::OnButtonUpdateView)
    EVT_CHECKBOX(ToolCPanel::kIdFollow, ToolCPanel::OnCheckFollowPerformer)
    EVT_CHOICE(ToolCPanel::kIdPerformer, ToolCPanel::OnChoicePerformer)
wxEND_EVENT_TABLE()

ToolCPanel::ToolCPanel(wxWindow* parent, Link* link)
    : ToolPanel(parent, true), _link(link), _camera(Gui::Instance()->GetCamera()) {
    // Both sections have to exist before their sizers are fetched below.
    CreateSection0(_("Presets"));
    CreateSection1(_("Follow Performer"));
    wxSizer* presets = GetSectionSizer(0);
    presets->Add(new myPropertiesButton(this, kIdHome, _("Home")), 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM,
                 5);
    for (int i = 0; i < kPresetCount; ++i) {
        // The link hands out untranslated captions, so the translation is looked up here, when the
        // button is made.
        presets->Add(new myPropertiesButton(this, kIdFirstPreset + i, wxGetTranslation(_link->GetPresetCaption(i))),
                     0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    }
    _userDefinedLabel = new myStaticText(this, wxID_ANY, _("User Defined:"));
    presets->Add(_userDefinedLabel, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    // Three columns: recall arrow, key name and Update button, one row for each user view.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    for (int n = 0; n < 5; ++n) {
        _recallButtons[n] =
            new myButtonArrow(this, kIdFirstRecall + n, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, 4);
        grid->Add(_recallButtons[n], 0, wxRIGHT | wxTOP | wxBOTTOM, 3);
        // Slot 0 is labelled F8 and slot 4 F12.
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
    // Comes last because it uses the check box and the choice created above.
    UpdateToolDisplay();
}

// Gives null when the parent is not a FrameAccess, so callers here test the result or pass it to
// the link.
FrameAccess* ToolCPanel::prv_Frame() const { return dynamic_cast<FrameAccess*>(GetParent()); }

void ToolCPanel::UpdateToolDisplay() {
    // Holds back repainting until the method returns, so the list is not seen empty while it is
    // refilled.
    wxWindowUpdateLocker freeze(this);
    _followCheckBox->SetValue(PerformerListSingleton::GetInstance()->IsFollowingPerformer());
    PopulatePerformerChoice();
}

// Offers the selected performers if there is a selection, otherwise all of them. The list is
// rebuilt from scratch on each call, so indexes from before a call no longer hold.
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
    // If the followed performer is not among the entries, the first one is shown. Setting the
    // selection from code sends no choice event, so the followed performer stays as it was.
    int chosen = 0;
    for (const auto& performer : performers) {
        // The user sees the tag, while the attached data keeps the name used for lookups. The
        // control owns that data and deletes it on Clear.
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
    // Id 13 recalls slot 2; id 5102 falls through to preset 2.
    if (id >= kIdFirstRecall && id < kIdFirstRecall + 5) {
        _link->FlyToView(prv_Frame(), id - kIdFirstRecall);
    } else {
        _link->FlyToPreset(prv_Frame(), id - kIdFirstPreset);
    }
    UpdateToolDisplay();
}

// Id 8 stores into slot 2, the same slot that recall id 13 flies to.
void ToolCPanel::OnButtonUpdateView(wxCommandEvent& event) {
    // The 3D camera's eye and focus, whatever view is shown.
    GlobalSettings::Instance()->SetCameraView(CameraView(_camera->GetLocation(), _camera->GetFocus()),
                                              event.GetId() - kIdFirstUpdate);
}

void ToolCPanel::OnButtonHome(wxCommandEvent&) {
    // A glide still under way would go on moving the camera after the reset, so it is stopped
    // first.
    Gui::Instance()->GetCameraGlide().Stop();
    _camera->ResetView();
    if (FrameAccess* frame = prv_Frame()) {
        frame->RefreshViews();
    }
    UpdateToolDisplay();
}

void ToolCPanel::OnCheckFollowPerformer(wxCommandEvent& event) {
    // The list answers with the state it really took, which may be off although on was asked for.
    // The box and the pan mode therefore follow the answer and not the click.
    const bool on = PerformerListSingleton::GetInstance()->SetFollowPerformer(event.IsChecked());
    if (!on) {
        _followCheckBox->SetValue(false);
    }
    // Panning is the opposite of following: it is turned off while a performer is followed.
    Gui::Instance()->GetCamera()->SetPanMode(!on);
    if (FrameAccess* frame = prv_Frame()) {
        frame->RefreshViews();
        frame->UpdateToggleToolbar();
    }
}

void ToolCPanel::OnChoicePerformer(wxCommandEvent&) {
    const int index = _performerChoice->GetSelection();
    // An entry with an empty tag is passed over and leaves the followed performer unchanged; the
    // views are refreshed all the same.
    if (index != wxNOT_FOUND && !_performerChoice->GetString(index).empty()) {
        if (auto* data = dynamic_cast<PerformerNameData*>(_performerChoice->GetClientObject(index))) {
            PerformerListSingleton::GetInstance()->SetFollowedPerformerName(data->_name);
        }
    }
    if (FrameAccess* frame = prv_Frame()) {
        frame->RefreshViews();
    }
}
