/*
 * Ties a place on a form to the performer standing there. A dot holds the performer's name instead
 * of a pointer and looks it up in the performer list when needed, forgetting the name once the
 * lookup fails. Seating goes through SetPerformer, which pops the former holder, stores the new
 * name and records the form on that performer. MovePerformer later carries the dot's position into
 * the performer's set.
 */
#include "forms/Dot.h"

#include "forms/Form.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"

#include <wx/log.h>

Dot::Dot(std::weak_ptr<Form> form, const VECTOR3& point) : _form(std::move(form)), _position(std::make_unique<FieldPosition>()) {
    _position->SetPosition(point);
}

Dot::~Dot() = default;

// Writes the name directly, so no performer's form record changes; a source without a position
// leaves this dot's own in place.
Dot& Dot::operator=(const Dot& other) {
    if (this == &other) {
        return *this;
    }
    _performerName = other._performerName;
    if (other._position) {
        SetPosition(other._position->GetPosition());
    }
    return *this;
}

void Dot::SetPosition(const VECTOR3& point) {
    if (!_position) {
        _position = std::make_unique<FieldPosition>();
    }
    _position->SetPosition(point);
}

std::shared_ptr<Performer> Dot::GetPerformer() {
    if (_performerName.empty()) {
        return {};
    }
    std::shared_ptr<Performer> performer = PerformerListSingleton::GetInstance()->GetPerformerByName(_performerName);
    if (!performer) {
        _performerName.clear();
    }
    return performer;
}

// The lookup comes first so that a name no performer bears any more is returned as empty.
std::string Dot::GetPerformerName() {
    GetPerformer();
    return _performerName;
}

void Dot::SetPerformer(std::string performerName) {
    wxLogStatus("Dot::SetPerformer: performerName=%s", wxString::FromUTF8(performerName));
    if (performerName == _performerName) {
        // Emptying an empty dot is how a form lets go of all its dots: nothing to say.
        if (!performerName.empty()) {
            wxLogWarning("Dot::SetPerformer: performer is already on this dot");
        }
        return;
    }
    std::string formName;
    std::shared_ptr<Form> form = _form.lock();
    if (!form) {
        wxLogWarning("Dot::SetPerformer: parentForm doesn't exist");
    } else {
        formName = form->GetName();
        // Must run before the new name is stored: PopPerformer acts on the name held now and then
        // clears it.
        PopPerformer(formName);
    }
    _performerName = performerName;
    // A name the list does not know is cleared again by this lookup, which leaves the dot empty.
    if (std::shared_ptr<Performer> performer = GetPerformer()) {
        wxLogStatus("Dot::SetPerformer: formName = %s", wxString::FromUTF8(formName));
        performer->SetFormW(formName);
        int set = 1;
        int subset = 0;
        int number = 0;
        Form::ParseFormName(formName, set, subset, number);
        wxLogStatus("Dot::SetPerformer: formName from Performer=%s, set=%i, subset=%i",
                    wxString::FromUTF8(performer->GetFormName(set, subset)), set, subset);
    }
}

void Dot::PopPerformer(std::string formName) {
    wxLogStatus("Dot::PopPerformer formName=%s, performerName=%s", wxString::FromUTF8(formName),
                wxString::FromUTF8(_performerName));
    // While the form may not release performers, the dot loses its name but the performer keeps
    // its form record. A dot whose form is gone does release.
    std::shared_ptr<Form> form = _form.lock();
    if (form && !form->IsReleasingPerformers()) {
        wxLogStatus("Dot::PopPerformer should not pop");
    } else {
        wxLogStatus("Dot::PopPerformer popping performer");
        if (std::shared_ptr<Performer> performer = GetPerformer()) {
            performer->RemoveFormWithName(formName);
        }
    }
    _performerName.clear();
}

void Dot::SetPerformerForm(std::string formName) {
    if (std::shared_ptr<Performer> performer = GetPerformer()) {
        performer->SetFormW(formName);
    } else {
        _performerName.clear();
    }
}

void Dot::MovePerformer() {
    std::shared_ptr<Performer> performer = GetPerformer();
    std::shared_ptr<Form> form = _form.lock();
    if (!performer || !form || !_position) {
        return;
    }
    int set = 1;
    int subset = 0;
    int number = 0;
    Form::ParseFormName(form->GetName(), set, subset, number);
    // The set and subset come from the form's name, so the position lands in the form's own set,
    // whichever one is shown.
    performer->SetFieldPosition(_position->GetPosition(), set, subset);
    performer->MoveToSubsetStart(set, subset);
}
