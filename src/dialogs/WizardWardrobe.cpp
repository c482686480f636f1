/*
 * Lets the user dress the sections of a new show. Entering the page fetches the selections and
 * fills the group list, where a row's number is the index of its section. The first selected group
 * decides which body model's uniforms the attire list offers, and the chosen attire decides the
 * preview. Applying writes the uniform into the sections themselves and then redraws their rows.
 * Everything depends on _selections, which is null until the page has been entered.
 */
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

UniformInfo::UniformInfo(const Uniform& profile, const wxString& modelName)
    : name(profile.GetName()),
      model(modelName),
      folder(profile.GetAssetFolder()),
      fileName(profile.GetFileNameText()),
      previewPath(folder + (profile.GetPreview().empty() ? wxString("Preview.jpg") : profile.GetPreview())) {}

WizardWardrobe::WizardWardrobe(wxWizard* parent) : myWizardPageSimple(parent, nullptr, nullptr, wxNullBitmap, true) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    prv_AddHeading(page, _("Wardrobe"));
    // Three columns: groups, preview and attire. Cells are filled in the order they are added, so
    // the spacer between the two headings holds the place above the preview.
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
    // "Select one or more Groups": a click picks one, Ctrl and Shift add to it, as in any list.
    _listGroups = new wxListBox(this, ID_LIST_GROUPS, wxDefaultPosition, wxSize(180, 180), 0, nullptr,
                                wxLB_EXTENDED | wxBORDER_STATIC);
    grid->Add(_listGroups, 0, wxALL, 5);
    // The size matches the 80 by 180 to which prv_ShowPreview scales each picture.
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
    // A first picture for the time before an attire is selected.
    prv_ShowPreview(cdz::misc::GetUniformsDir(true) + PerformerModels::kMaleModelName + "/Cadenzia/Preview.jpg");

    _instructions->SetLabel(wxString(_("Step 4:")) + "\n" + _("What should your performers be wearing?") + "\n" +
                            _("Select one or more Groups from the Left,") + "\n" +
                            _("and match it with an outfit from the Right. Apply!"));
    AddNavigationButtons(page);
    SetSizer(page);
    Layout();
}

// A missing or unreadable file leaves the image invalid, and an empty bitmap then replaces the old
// picture, so the preview does not go on showing another uniform.
void WizardWardrobe::prv_ShowPreview(const wxString& path) {
    wxImage image;
    if (wxFileExists(path)) {
        // Holds back log messages until the end of this block, so a picture that cannot be read
        // raises no message box.
        wxLogNull quiet;
        cdz::image::LoadImageFile(image, path, wxBITMAP_TYPE_ANY);
    }
    // The scaling ignores the proportions: a picture of 160 by 180 is squeezed to half its width.
    _preview->SetBitmap(image.IsOk() ? wxBitmap(image.Scale(80, 180, wxIMAGE_QUALITY_HIGH)) : wxBitmap());
}

// The groups come first, because the attire list is filled for the group that prv_PopulateGroups
// selects.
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
        // The empty row has to exist before it gets its text: prv_UpdateGroupRow ignores a row
        // beyond the end of the list.
        _listGroups->Append(wxString());
        prv_UpdateGroupRow(row);
    }
    if (_listGroups->GetCount() > 0) {
        // Selecting from code sends no list box event, so the caller has to fill the attire list
        // itself.
        _listGroups->SetSelection(0);
        _listGroups->SetFirstItem(0);
    }
}

// Goes from the first selected group to its section, from there to the model group of that body
// model, and lists its uniforms. If a link is missing the list stays empty. Clearing the list
// deletes its UniformInfo objects, so a pointer from prv_SelectedAttire must not be kept across
// this call.
void WizardWardrobe::prv_PopulateAttire() {
    _listAttire->Clear();
    const int row = prv_FirstSelectedGroup();
    const PerformerSection* section = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (section == nullptr) {
        return;
    }
    const ModelGroup* group =
        ModelControl::HasInstance() ? ModelControl::Instance()->GetModelGroup(section->_modelName) : nullptr;
    if (group == nullptr) {
        return;
    }
    // Row 0 is the choice when the section's uniform is not among the profiles. If several
    // profiles share its name, the last one wins.
    int remembered = 0;
    for (const auto& profile : group->GetUniformProfiles()) {
        auto* info = new UniformInfo(*profile, section->_modelName);
        // The list takes ownership of the info and deletes it along with the row.
        const int index = _listAttire->Append(info->name, info);
        if (info->name == section->_uniformName) {
            remembered = index;
        }
    }
    // False only for an empty list, where both numbers are 0.
    if (static_cast<int>(_listAttire->GetCount()) > remembered) {
        _listAttire->SetSelection(remembered);
        wxCommandEvent selected(wxEVT_LISTBOX, ID_LIST_ATTIRE);
        selected.SetInt(remembered);
        selected.SetEventObject(_listAttire);
        // SetSelection sends no event, so one is posted to bring the preview up to date. It is
        // handled later, and OnListBoxAttire then reads whatever row is selected at that time.
        wxPostEvent(GetEventHandler(), selected);
    }
}

// The group list allows several selected rows, so the rows are asked for as an array and not with
// GetSelection.
int WizardWardrobe::prv_FirstSelectedGroup() const {
    wxArrayInt rows;
    return _listGroups->GetSelections(rows) > 0 ? rows[0] : wxNOT_FOUND;
}

// The info still belongs to the list; the pointer is good until the list is filled again.
const UniformInfo* WizardWardrobe::prv_SelectedAttire() const {
    const int row = _listAttire->GetSelection();
    return row == wxNOT_FOUND ? nullptr
                              : dynamic_cast<UniformInfo*>(_listAttire->GetClientObject(static_cast<unsigned int>(row)));
}

void WizardWardrobe::prv_UpdateGroupRow(int row) {
    const PerformerSection* section = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (section == nullptr || row >= static_cast<int>(_listGroups->GetCount())) {
        return;
    }
    // A section without equipment keeps the gap: 8 performers wearing "Classic" read "8 :
    // Classic".
    const wxString equipment =
        section->_equipment != nullptr ? cdz::misc::ReadableName(section->_equipment->GetName()) : wxString();
    _listGroups->SetString(static_cast<unsigned int>(row),
                           wxString::Format("%d", section->_count) + " " + equipment + ":  " + section->_uniformName);
}

// With several groups selected, the first one decides what is offered.
void WizardWardrobe::OnListBoxGroup(wxCommandEvent&) { prv_PopulateAttire(); }

void WizardWardrobe::OnListBoxAttire(wxCommandEvent&) {
    if (const UniformInfo* info = prv_SelectedAttire()) {
        // The path is the uniform's folder plus the preview it names, or "Preview.jpg" if it names
        // none.
        prv_ShowPreview(info->previewPath);
    }
}

bool WizardWardrobe::prv_ApplyTo(int row, const UniformInfo& uniform) {
    PerformerSection* section = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (section == nullptr) {
        return false;
    }
    // The attire list offers one body model's uniforms; the other model's uniform of
    // the same name dresses its sections, and a section whose model has none keeps its own.
    UniformInfo worn = uniform;
    if (section->_modelName != uniform.model) {
        const ModelGroup* group =
            ModelControl::HasInstance() ? ModelControl::Instance()->GetModelGroup(section->_modelName) : nullptr;
        const Uniform* profile = group != nullptr ? group->GetUniformProfile(uniform.name) : nullptr;
        // Returns before anything is written, so the section keeps its old name, folder and file
        // together.
        if (profile == nullptr) {
            wxLogWarning("WizardWardrobe::prv_ApplyTo %s has no uniform named %s", section->_modelName, uniform.name);
            return false;
        }
        worn = UniformInfo(*profile, section->_modelName);
    }
    // These three fields describe one profile and have to change together.
    section->_uniformName = worn.name;
    section->_uniformDirectory = worn.folder;
    section->_uniformFile = worn.fileName;
    prv_UpdateGroupRow(row);
    return true;
}

// Applying changes only the text of group rows, so info, which the attire list owns, stays valid
// through the loop. A section that cannot wear the uniform is passed over and the rest are still
// dressed.
void WizardWardrobe::OnButtonApply(wxCommandEvent&) {
    const UniformInfo* info = prv_SelectedAttire();
    if (info == nullptr) {
        return;
    }
    wxArrayInt rows;
    _listGroups->GetSelections(rows);
    for (int row : rows) {
        prv_ApplyTo(row, *info);
    }
}

void WizardWardrobe::OnButtonApplyToAll(wxCommandEvent&) {
    const UniformInfo* info = prv_SelectedAttire();
    // The test for a selected group also covers _selections: the page adds group rows only while
    // it is set, so a selected row means that the loop below has selections to work on.
    if (info == nullptr || prv_FirstSelectedGroup() == wxNOT_FOUND) {
        return;
    }
    for (int i = 0; i < _selections->GetSectionCount(); ++i) {
        prv_ApplyTo(i, *info);
    }
}
