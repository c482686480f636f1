/*
 * Shows four text boxes and carries their contents to and from the production info in the wizard's
 * selections. Showing the page fills the boxes from the stored values, and leaving it writes them
 * back, so edits live only in the boxes in between. If there are no selections, both directions do
 * nothing.
 */
#include "dialogs/WizardProductionInfo.h"

#include "widgets/CdzTextCtrl.h"
#include "dialogs/NewDrillWizardSelections.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"

#include <wx/sizer.h>

// clang-format off
wxBEGIN_EVENT_TABLE(WizardProductionInfo, myWizardPageSimple)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, WizardProductionInfo::OnWizardPageChanged)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, WizardProductionInfo::OnWizardPageChanging)
wxEND_EVENT_TABLE()
// clang-format on

WizardProductionInfo::WizardProductionInfo(wxWizard* parent)
    : myWizardPageSimple(parent, nullptr, nullptr, wxNullBitmap, true) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    _textHeading = prv_AddHeading(page, _("Show Info"));
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    auto* labels = new wxBoxSizer(wxVERTICAL);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    // Adds a label and a box to two separate columns and stores both through the reference
    // parameters. Nothing but their heights and borders ties a label to its box, so the two
    // columns must be filled in the same order.
    auto addField = [&](const wxString& label, int height, long style, myStaticText*& text, CdzTextCtrl*& box) {
        // A one-line field asks for 20 and its label gets 22; the notes label takes the box's full
        // 140, which keeps the columns level.
        text = new myStaticText(this, wxID_ANY, label, wxDefaultPosition, wxSize(200, height == 20 ? 22 : height),
                                wxALIGN_RIGHT, "staticText");
        text->SetFont(prv_Font(11, true));
        labels->Add(text, 0, wxALL, 5);
        box = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, height), style,
                              wxDefaultValidator, "text");
        boxes->Add(box, 0, wxALL, 5);
    };
    addField(_("Show Title"), 20, 0, _labelTitle, _textTitle);
    addField(_("Performing Ensemble"), 20, 0, _labelEnsemble, _textEnsemble);
    addField(_("Drill Writer"), 20, 0, _labelWriter, _textWriter);
    addField(_("Notes"), 140, wxTE_MULTILINE, _labelNotes, _textNotes);
    grid->Add(labels, 1, wxEXPAND | wxALL, 5);
    grid->Add(boxes, 1, wxEXPAND | wxALL, 5);
    page->Add(grid, 1, wxEXPAND | wxALL, 5);
    _instructions->SetLabel(wxString(_("Step 1:")) + "\n" + _("Show Info helps organize your work flow.") + "\n" +
                            _("This information can be edited later") + "\n" + _("using the Show Manager tool."));
    AddNavigationButtons(page);
    SetSizer(page);
    Layout();
}

// Overwrites the boxes with the stored values each time. ChangeValue sends no text event, unlike
// SetValue, so filling the boxes does not look like typing.
void WizardProductionInfo::OnWizardPageChanged(wxWizardEvent&) {
    NewDrillWizardSelections* selections = prv_GetSelections();
    if (selections == nullptr) {
        return;
    }
    ProductionInfo& production = selections->GetProductionInfo();
    _textTitle->ChangeValue(production.GetName());
    _textEnsemble->ChangeValue(production.GetEnsemble());
    // The writer is read from the first segment, as opposed to the other fields, which come from
    // the production itself. With no segment the box is left empty.
    const ProductionSegment* first = production.GetSegmentAt(0);
    _textWriter->ChangeValue(first != nullptr ? first->GetWriter() : wxString());
    _textNotes->ChangeValue(production.GetNotes());
    // Back works only when a page comes before this one.
    _buttonBack->Enable(GetPrev() != nullptr);
}

// Runs when moving forward or back, before the page changes. It accepts any text, blanks included,
// and does not veto.
void WizardProductionInfo::OnWizardPageChanging(wxWizardEvent&) {
    NewDrillWizardSelections* selections = prv_GetSelections();
    if (selections == nullptr) {
        return;
    }
    ProductionInfo& production = selections->GetProductionInfo();
    production.SetName(_textTitle->GetValue());
    production.SetEnsemble(_textEnsemble->GetValue());
    // Set on the production but read back from segment 0 above, so showing it again depends on
    // SetWriter reaching that segment.
    production.SetWriter(_textWriter->GetValue());
    production.SetNotes(_textNotes->GetValue());
}
