#pragma once

#include "tools/ToolForm.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFormPanel.h"

#include <memory>
#include <string>

// A form tool that works on one form of the kind Kind at a time: holding it while it
// is in edit mode, handing it over and letting it go, and recording its changes.
// PanelLink is what its panel asks of it: the form panels' link or one built on it.
template <class Kind, class PanelLink = ToolFormPanel::Link>
class ToolFormOf : public ToolForm, public PanelLink {
public:
    explicit ToolFormOf(bool placing = false) : ToolForm(placing) {}

    void ResetCurrentForm() override { SetCurrentForm(nullptr); }
    // A form of this kind that enters edit mode is handed over here; one that leaves it is let go.
    void SetForm(std::shared_ptr<Form> form) override { SetCurrentForm(std::dynamic_pointer_cast<Kind>(form)); }
    void ReleaseForm(const std::string& formName) override { ReleaseFormNamed(formName); }

    virtual void SetCurrentForm(std::shared_ptr<Kind> form) {
        // The form it holds coming back (a new form selected in its set) changes nothing: placing goes on.
        if (form && form == _currentForm) {
            UpdateToolDisplay();
            return;
        }
        if (form != _currentForm && HasEditableForm() && IsPlacing()) {
            cdz::misc::RemoveFormFromCurrentSet(_currentForm->GetName());
        }
        _currentForm = std::move(form);
        StopPlacing();
        if (_currentForm) {
            UpdateToolDisplay();
        }
    }

    void ReleaseFormNamed(const std::string& name) {
        if (_currentForm && _currentForm->GetName() == name) {
            SetCurrentForm(nullptr);
        }
    }

    bool HasEditableForm() {
        if (_currentForm && _currentForm->IsEditMode()) {
            return true;
        }
        _currentForm.reset();
        return false;
    }

    std::shared_ptr<Kind> GetCurrentForm() const { return _currentForm; }

    std::shared_ptr<Form> GetEditableForm() override {
        return HasEditableForm() ? std::shared_ptr<Form>(_currentForm) : nullptr;
    }
    void RecordFormChange() override {
        if (HasEditableForm()) {
            cdz::misc::RecordFormChange(_currentForm);
        }
    }
    void DropCurrentForm() override { SetCurrentForm(nullptr); }
    // The press found the tool placing. The form it made is out of the set again: the tool lets
    // go of it (nothing is left to remove) and waits for a press, as it did before.
    void OnPressTakenBack() override { cdz::misc::LetGoOfTakenBackForm(*this, _currentForm); }

protected:
    std::shared_ptr<Kind> _currentForm;
};
