#include "dialogs/WizardWardrobe.h"

#include "dialogs/NewDrillWizardSelections.h"
#include "foundation/ImageFile.h"
#include "foundation/Misc.h"
#include "models/ModelControl.h"
#include "foundation/PerformerModels.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myStaticText.h"
#include "uniforms/Uniform.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

// clang-format off
wxBEGIN_EVENT_TABLE(WizardWardrobe, myWizardPageSimple)
    EVT_BUTTON(WizardWardrobe::ID_APPLY, WizardWardrobe::OnButtonApply)
    EVT_BUTTON(WizardWardrobe::ID_APPLY_TO_ALL, WizardWardrobe::OnButtonApplyToAll)
    EVT_LISTBOX(WizardWardrobe::ID_LIST_ATTIRE, WizardWardrobe::OnListBoxAttire)
    EVT_LISTBOX(WizardWardrobe::ID_LIST_GROUPS, WizardWardrobe::OnListBoxGroup)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, WizardWardrobe::OnWizardPageChanged)
wxEND_EVENT_TABLE()
// clang-format on

WizardWardrobe::WizardWardrobe(wxWizard* parent) : myWizardPageSimple(parent, nullptr, nullptr, wxNullBitmap, true) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    prv_AddHeading(page, _("Wardrobe"));
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    auto heading = [&](const wxString& text) {
        auto* item = new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxSize(190, -1),
                                      wxALIGN_CENTRE_HORIZONTAL, "staticText");
        item->SetFont(prv_Font(11, true, false, true));
        return item;
    };
    grid->Add(heading(_("Select Performers")), 0, wxALL, 5);
    grid->Add(90, 0, 1, wxEXPAND);
    grid->Add(heading(_("Select Attire")), 0, wxALL, 5);
    _listGroups = new wxListBox(this, ID_LIST_GROUPS, wxDefaultPosition, wxSize(180, 180), 0, nullptr,
                                wxLB_SINGLE | wxBORDER_STATIC);
    grid->Add(_listGroups, 0, wxALL, 5);
    _preview = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(80, 180), wxBORDER_STATIC);
    grid->Add(_preview, 0, wxALIGN_CENTER | wxALL, 5);
    _listAttire = new wxListBox(this, ID_LIST_ATTIRE, wxDefaultPosition, wxSize(180, 180), 0, nullptr,
                                wxLB_SINGLE | wxBORDER_STATIC);
    grid->Add(_listAttire, 0, wxALL, 5);
    grid->Add(0, 0, 1, wxEXPAND);
    page->Add(grid, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new myPropertiesButton(this, ID_APPLY, _("Apply"), wxDefaultPosition, 0, "wxSkinButton"), 0, wxALL, 5);
    buttons->Add(new myPropertiesButton(this, ID_APPLY_TO_ALL, _("Apply To All"), wxDefaultPosition, 0, "wxSkinButton"),
                 0, wxALL, 5);
    page->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    prv_ShowPreview(cdz::misc::GetUniformsDir(true) + PerformerModels::kMaleModelName + "/Cadenzia/Preview.jpg");

    _instructions->SetLabel(wxString(_("Step 4:")) + "\n" + _("What should your performers be wearing?") + "\n" +
                            _("Select one or more Groups from the Left,") + "\n" +
                            _("and match it with an outfit from the Right. Apply!"));
    AddNavigationButtons(page);
    SetSizer(page);
    Layout();
}

void WizardWardrobe::prv_ShowPreview(const wxString& path) {
    wxImage image;
    if (wxFileExists(path)) {
        wxLogNull quiet;
        cdz::image::LoadImageFile(image, path, wxBITMAP_TYPE_ANY);
    }
    _preview->SetBitmap(image.IsOk() ? wxBitmap(image.Scale(80, 180, wxIMAGE_QUALITY_HIGH)) : wxBitmap());
}

void WizardWardrobe::OnWizardPageChanged(wxWizardEvent&) {
    _selections = prv_GetSelections();
    prv_PopulateGroups();
    prv_PopulateAttire();
}

void WizardWardrobe::prv_PopulateGroups() {
    _listGroups->Clear();
    if (_selections == nullptr) {
        return;
    }
    for (int row = 0; row < _selections->GetSectionCount(); ++row) {
        _listGroups->Append(wxString());
        prv_UpdateGroupRow(row);
    }
    if (_listGroups->GetCount() > 0) {
        _listGroups->SetSelection(0);
    }
}

void WizardWardrobe::prv_PopulateAttire() {
    _listAttire->Clear();
    const int row = _listGroups->GetSelection();
    const PerformerSection* section = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (section == nullptr) {
        return;
    }
    const ModelGroup* group =
        ModelControl::HasInstance() ? ModelControl::Instance()->GetModelGroup(section->_modelName) : nullptr;
    if (group == nullptr) {
        return;
    }
    int remembered = 0;
    for (const auto& profile : group->GetUniformProfiles()) {
        const wxString name = profile->GetName();
        auto* info = new UniformInfo;
        info->name = name;
        info->folder = profile->GetAssetFolder();
        info->fileName = profile->GetFileNameText();
        info->previewPath = info->folder + (profile->GetPreview().empty() ? wxString("Preview.jpg") : profile->GetPreview());
        const int index = _listAttire->Append(name, info);
        if (name == section->_uniformName) {
            remembered = index;
        }
    }
    if (static_cast<int>(_listAttire->GetCount()) > remembered) {
        _listAttire->SetSelection(remembered);
        wxCommandEvent selected(wxEVT_LISTBOX, ID_LIST_ATTIRE);
        selected.SetInt(remembered);
        selected.SetEventObject(_listAttire);
        wxPostEvent(GetEventHandler(), selected);
    }
}

void WizardWardrobe::prv_UpdateGroupRow(int row) {
    const PerformerSection* section = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (section == nullptr || row >= static_cast<int>(_listGroups->GetCount())) {
        return;
    }
    const wxString equipment =
        section->_equipment != nullptr ? cdz::misc::ReadableName(section->_equipment->GetName()) : wxString();
    _listGroups->SetString(static_cast<unsigned int>(row),
                           wxString::Format("%d", section->_count) + " " + equipment + ":  " + section->_uniformName);
}

void WizardWardrobe::OnListBoxGroup(wxCommandEvent&) { prv_PopulateAttire(); }

void WizardWardrobe::OnListBoxAttire(wxCommandEvent&) {
    const int row = _listAttire->GetSelection();
    if (row == wxNOT_FOUND) {
        return;
    }
    if (const auto* info = dynamic_cast<UniformInfo*>(_listAttire->GetClientObject(static_cast<unsigned int>(row)))) {
        prv_ShowPreview(info->previewPath);
    }
}

void WizardWardrobe::prv_ApplyTo(int row, const UniformInfo& uniform) {
    PerformerSection* section = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (section == nullptr) {
        return;
    }
    section->_uniformName = uniform.name;
    section->_uniformDirectory = uniform.folder;
    section->_uniformFile = uniform.fileName;
    prv_UpdateGroupRow(row);
}

void WizardWardrobe::OnButtonApply(wxCommandEvent&) {
    const int attire = _listAttire->GetSelection();
    const int row = _listGroups->GetSelection();
    if (attire == wxNOT_FOUND || row == wxNOT_FOUND) {
        return;
    }
    if (const auto* info = dynamic_cast<UniformInfo*>(_listAttire->GetClientObject(static_cast<unsigned int>(attire)))) {
        prv_ApplyTo(row, *info);
    }
}

void WizardWardrobe::OnButtonApplyToAll(wxCommandEvent&) {
    const int attire = _listAttire->GetSelection();
    const int row = _listGroups->GetSelection();
    const PerformerSection* chosen = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (attire == wxNOT_FOUND || chosen == nullptr) {
        return;
    }
    const auto* info = dynamic_cast<UniformInfo*>(_listAttire->GetClientObject(static_cast<unsigned int>(attire)));
    if (info == nullptr) {
        return;
    }
    const wxString model = chosen->_modelName;
    for (int i = 0; i < _selections->GetSectionCount(); ++i) {
        if (_selections->GetSection(i)->_modelName == model) {
            prv_ApplyTo(i, *info);
        }
    }
}
