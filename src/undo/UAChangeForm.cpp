#include "undo/UAChangeForm.h"

#include "forms/Form.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/log.h>

UAChangeForm::UAChangeForm(const std::shared_ptr<Form>& form) {
    _set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&_subset);
    if (form) {
        prv_Capture(*form);
    }
}

UAChangeForm::~UAChangeForm() = default;

void UAChangeForm::prv_Capture(const Form& form) {
    _formName = form.GetName();
    if (!_snapshot) {
        _snapshot = form.Clone();
    } else {
        _snapshot->CopyFrom(form);
    }
    // The flag goes back with the copy; the copy itself never lets performers go when freed.
    _release = form.IsReleasingPerformers();
    _snapshot->SetReleasePerformers(false);
}

void UAChangeForm::HandleUndo() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (_set < 1 || _set > sets->GetNumberOfSets()) {
        wxLogError("UAChangeForm::HandleUndo drillSet does not exist: %i", _set);
        return;
    }
    sets->SetCurrentSetAndSubset(_set, _subset, 0);
    std::shared_ptr<Form> live = sets->GetDrillSetAt(_set)->GetFormByName(_formName);
    if (!live || !_snapshot) {
        return;
    }
    std::shared_ptr<Form> temporary = live->Clone();
    temporary->SetReleasePerformers(false);
    const bool liveRelease = live->IsReleasingPerformers();
    live->CopyFrom(*_snapshot);
    live->SetReleasePerformers(_release);
    _snapshot = temporary;
    _release = liveRelease;
    live->LayoutDots();
    live->MoveAllPerformers();
}
