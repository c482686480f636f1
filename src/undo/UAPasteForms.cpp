#include "undo/UAPasteForms.h"

#include "forms/Dot.h"
#include "forms/Form.h"
#include "forms/FormPod.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"

#include <wx/log.h>

#include <algorithm>

namespace {

int IndexIn(const Subset* subset, const std::string& name) {
    if (!subset) return -1;
    const auto& forms = subset->GetForms();
    for (size_t i = 0; i < forms.size(); ++i) {
        if (forms[i] && forms[i]->GetName() == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

UAPasteForms::UAPasteForms(int set, int subset, FormPod* forms, bool present)
    : _set(set), _subset(subset), _present(present) {
    AddForms(forms);
}

UAPasteForms::~UAPasteForms() = default;

void UAPasteForms::AddForms(FormPod* forms) {
    if (!forms) {
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const Subset* live = sets->SubsetExists(_set, _subset) ? sets->GetSubset(_set, _subset) : nullptr;
    for (int i = 0; i < forms->GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = forms->GetFormAt(i)) {
            prv_Keep(form, IndexIn(live, form->GetName()));
        }
    }
}

void UAPasteForms::prv_Keep(const std::shared_ptr<Form>& form, int index) {
    Kept kept;
    kept.name = form->GetName();
    kept.release = form->IsReleasingPerformers();
    kept.index = index;
    if (!_present) {
        // About to be deleted: the action keeps the form itself (a copy is laid out anew and
        // would not come back the same), and it lets no performer go while kept.
        kept.form = form;
        kept.form->SetReleasePerformers(false);
    }
    _forms.push_back(kept);
}

void UAPasteForms::HandleUndo() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (_set < 1 || _set > sets->GetNumberOfSets() || !sets->SubsetExists(_set, _subset)) {
        wxLogError("UAPasteForms::HandleUndo drillSet does not exist: %i", _set);
        _present = !_present;
        return;
    }
    sets->SetCurrentSetAndSubset(_set, _subset, 0);
    Subset* subset = sets->GetSubset(_set, _subset);
    if (_present) {
        _present = false;
        sets->DeselectAllFormsExcept("");
        std::vector<Kept> fresh;
        for (int i = static_cast<int>(_forms.size()) - 1; i >= 0; --i) {
            const std::string name = _forms[i].name;
            const int index = IndexIn(subset, name);
            if (index < 0) {
                wxLogWarning("UAPasteForms::HandleUndo form does not exist: %s", wxString::FromUTF8(name));
                continue;
            }
            const std::vector<std::shared_ptr<Form>>& forms = subset->GetForms();
            // The form itself is kept, not a copy: a copy is laid out anew and would not come back the same.
            std::shared_ptr<Form> live = forms[index];
            Kept kept;
            kept.form = live;
            kept.name = name;
            kept.release = live->IsReleasingPerformers();
            kept.form->SetReleasePerformers(false);
            kept.index = index;
            fresh.insert(fresh.begin(), kept);
            subset->GetForms().erase(subset->GetForms().begin() + index);
        }
        _forms = std::move(fresh);
        return;
    }
    _present = true;
    // Back in the places they had, lowest first, so that each index is right when used.
    std::vector<Kept> order = _forms;
    std::stable_sort(order.begin(), order.end(), [](const Kept& a, const Kept& b) { return a.index < b.index; });
    for (const Kept& kept : order) {
        std::shared_ptr<Form> clone = kept.form;
        if (!clone) continue;
        const std::string name = kept.name;
        auto& forms = subset->GetForms();
        const int index = kept.index < 0 ? static_cast<int>(forms.size()) : std::min<int>(kept.index, forms.size());
        forms.insert(forms.begin() + index, clone);
        // Shown as a normal form again; one that already is keeps its handles as they were.
        if (clone->GetDisplayMode() != Form::DISPLAY_NORMAL) {
            clone->SetNormalMode();
        }
        clone->SetName(name);
        clone->SetReleasePerformers(kept.release);
        // The performers on its dots name the form again.
        for (const std::unique_ptr<Dot>& dot : clone->GetDotList()) {
            if (!dot->GetPerformerName().empty()) {
                dot->SetPerformerForm(name);
            }
        }
    }
    // Back in the drill: the action lets go of them until it takes them out again.
    for (Kept& kept : _forms) {
        kept.form.reset();
    }
}
