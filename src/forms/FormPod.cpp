#include "forms/FormPod.h"

#include "forms/Form.h"
#include "performers/ObjectGroup.h"

FormPod::FormPod() : _group(std::make_shared<ObjectGroup>("FORMS", false, true, false)) {}

bool FormPod::AddForm(std::shared_ptr<Form> form) { return _group->Add(std::move(form)); }

std::shared_ptr<Form> FormPod::GetFormAt(int i) const {
    return std::dynamic_pointer_cast<Form>(_group->GetObjectAt(i));
}

int FormPod::GetFormCount() const { return _group->GetCount(); }

void FormPod::RemoveAllForms() { _group->RemoveAll(); }

bool FormPod::RemoveForm(const std::shared_ptr<Form>& form) { return form && _group->Remove(form->GetName()); }

bool FormPod::RemoveFormByName(const std::string& name) { return _group->Remove(name); }
