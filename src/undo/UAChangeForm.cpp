#include "undo/UAChangeForm.h"

#include "forms/Dot.h"
#include "forms/Form.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/log.h>

#include <set>
#include <string>
#include <vector>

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
    }
    // A new copy is rebuilt from its shape (a clone recentres its handles): the record itself is copied over it.
    _snapshot->CopyFrom(form);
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
    std::vector<std::string> seatedBefore;
    for (const std::unique_ptr<Dot>& dot : live->GetDotList()) {
        if (!dot->GetPerformerName().empty()) {
            seatedBefore.push_back(dot->GetPerformerName());
        }
    }
    std::shared_ptr<Form> temporary = live->Clone();
    temporary->SetReleasePerformers(false);
    const bool liveRelease = live->IsReleasingPerformers();
    live->CopyFrom(*_snapshot);
    live->SetReleasePerformers(_release);
    _snapshot = temporary;
    _release = liveRelease;
    // The performers follow the restored dots: back onto the form, or off it when their dot is gone.
    std::set<std::string> seatedAfter;
    for (const std::unique_ptr<Dot>& dot : live->GetDotList()) {
        if (!dot->GetPerformerName().empty()) {
            seatedAfter.insert(dot->GetPerformerName());
            dot->SetPerformerForm(_formName);
        }
    }
    for (const std::string& name : seatedBefore) {
        if (seatedAfter.count(name) == 0) {
            if (std::shared_ptr<Performer> performer = PerformerListSingleton::GetInstance()->GetPerformerByName(name)) {
                performer->RemoveFormWithName(_formName);
            }
        }
    }
    live->LayoutDots();
    live->MoveAllPerformers();
}
