#include "performers/Performer.h"

#include "forms/Form.h"

#include <wx/log.h>

bool Performer::SetFormW(std::string formName) {
    int set = 1;
    int subset = 0;
    int number = 0;
    if (!Form::ParseFormName(formName, set, subset, number)) {
        wxLogError("Performer::SetForm - Form name is not of proper format: '%s'", wxString::FromUTF8(formName));
        return false;
    }
    if (set < 1 || subset < 0) {
        wxLogError("Performer::SetForm subset (%i, %i) doesn't exist for performer '%s'", set, subset,
                   wxString::FromUTF8(GetName()));
        return false;
    }
    _records[{set, subset}].formName = formName;
    return true;
}

void Performer::RemoveFormWithName(std::string formName) {
    int set = 1;
    int subset = 0;
    int number = 0;
    Form::ParseFormName(formName, set, subset, number);
    auto it = _records.find({set, subset});
    if (it == _records.end()) {
        wxLogStatus("Performer::RemoveFormWithName: PSD doesn't exist. Form name=%s", wxString::FromUTF8(formName));
        return;
    }
    if (it->second.formName == formName) {
        it->second.formName.clear();
    }
}

bool Performer::IsOnForm(std::string formName) const {
    int set = 1;
    int subset = 0;
    int number = 0;
    if (!Form::ParseFormName(formName, set, subset, number)) {
        return false;
    }
    auto it = _records.find({set, subset});
    return it != _records.end() && it->second.formName == formName;
}

std::string Performer::GetFormName(int set, int subset) const {
    auto it = _records.find({set, subset});
    return it == _records.end() ? std::string() : it->second.formName;
}

void Performer::SetFieldPosition(const VECTOR3& position, int set, int subset) {
    _records[{set, subset}].position = position;
}

void Performer::MoveToSubsetStart(int set, int subset) {
    auto it = _records.find({set, subset});
    if (it != _records.end()) {
        _position = it->second.position;
    }
}

void Performer::SetLabelVector(VECTOR2 direction, float length, int set, int subset) {
    auto it = _records.find({set, subset});
    if (it != _records.end()) {
        it->second.label = direction;
        it->second.labelLength = length;
    }
}

VECTOR2 Performer::GetLabelDirection(int set, int subset) const {
    auto it = _records.find({set, subset});
    return it == _records.end() ? VECTOR2() : it->second.label;
}
