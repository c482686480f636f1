/*
 * Holds forms in an ObjectGroup and applies moves, stretches, turns and flips to each of them in
 * turn. Copying between pods goes through Form::Clone, so the two pods don't share forms. Saving
 * writes a count and then the forms, and loading rebuilds the group from that, renaming forms
 * whose names are already taken. Entries that are not forms come back from GetFormAt as null, and
 * the loops skip them.
 */
#include "forms/FormPod.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Extents.h"
#include "forms/Form.h"
#include "performers/ObjectGroup.h"

#include <boost/archive/archive_exception.hpp>
#include <wx/log.h>

FormPod::FormPod() : _group(std::make_shared<ObjectGroup>("FORMS", false, false, false)) {}

FormPod::~FormPod() = default;

int FormPod::GetFormCount() const { return _group->GetCount(); }

std::shared_ptr<Form> FormPod::GetFormAt(int index) const {
    return std::dynamic_pointer_cast<Form>(_group->GetObjectAt(index));
}

// A null form is turned down before the group is touched; otherwise the group decides the result.
bool FormPod::AddForm(std::shared_ptr<Form> form) { return form && _group->Add(std::move(form)); }

bool FormPod::RemoveForm(std::string name) { return _group->Remove(name); }

void FormPod::RemoveAllForms() { _group->RemoveAll(); }

// This pod is emptied before the other is read, so the other must be a different pod.
void FormPod::CopyFrom(const FormPod& other) {
    RemoveAllForms();
    for (int i = 0; i < other.GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = other.GetFormAt(i)) {
            AddForm(form->Clone());
        }
    }
}

// Unlike CopyFrom, each copy is put in normal mode and stripped of its performers before it is
// added; the source forms keep theirs.
FormPod& FormPod::CloneFormsFrom(const FormPod& other) {
    RemoveAllForms();
    for (int i = 0; i < other.GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = other.GetFormAt(i)) {
            std::shared_ptr<Form> copy = form->Clone();
            copy->SetNormalMode();
            copy->RemoveAllPerformers(false);
            AddForm(copy);
        }
    }
    return *this;
}

void FormPod::MoveAllBy(const VECTOR3& offset) {
    for (int i = 0; i < GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = GetFormAt(i)) {
            form->MoveBy(offset);
        }
    }
}

void FormPod::ExpandAll(const WidgetExpand& source, const VECTOR2& point, int pickName) {
    for (int i = 0; i < GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = GetFormAt(i)) {
            form->ExpandWith(source, point, pickName);
        }
    }
}

void FormPod::RotateAll(const WidgetRotate& source, const VECTOR2& point, int pickName, double degrees) {
    for (int i = 0; i < GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = GetFormAt(i)) {
            form->RotateWith(source, point, pickName, degrees);
        }
    }
}

// Only enlarges the box by what the forms add, so a pod without forms leaves it as it was.
void FormPod::AddToExtents(Extents& box) const {
    for (int i = 0; i < GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = GetFormAt(i)) {
            form->AddToExtents(box);
        }
    }
}

void FormPod::Flip(int axis) {
    Extents box;
    AddToExtents(box);
    // The centre is taken once, before any form moves, and shared by all. Line ends at 2 and 6
    // mirror about 4 and trade places; without a common centre each line would flip on its own
    // spot.
    const VECTOR3 centre = box.GetCentre();
    for (int i = 0; i < GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = GetFormAt(i)) {
            form->Flip(axis, &centre);
        }
    }
}

// The pointer leads into the form itself, so it must not be used after that form is gone. With no
// form or several the result is null.
WidgetRotate* FormPod::GetFirstWidgetRotate() {
    if (GetFormCount() == 1) {
        if (std::shared_ptr<Form> form = GetFormAt(0)) {
            return &form->GetRotateWidget();
        }
        return nullptr;
    }
    wxLogWarning("FormPod::GetFirstWidgetRotate - FormGroup size is not 1. FormGroup Size=%i.", GetFormCount());
    return nullptr;
}

// A parsed form name keeps its set and subset and counts up from its own number: "Form 3 Set 1
// Subset 0" tries "Form 4 Set 1 Subset 0" next. Other names get a number at the end, starting with
// 2.
std::string FormPod::prv_FreeName(const std::string& name) const {
    int set = 1;
    int subset = 0;
    int number = 0;
    if (name.rfind("Form ", 0) == 0 && Form::ParseFormName(name, set, subset, number)) {
        for (int n = number + 1;; ++n) {
            const std::string candidate =
                "Form " + std::to_string(n) + " Set " + std::to_string(set) + " Subset " + std::to_string(subset);
            if (!_group->Contains(candidate)) {
                return candidate;
            }
        }
    }
    for (int n = 2;; ++n) {
        const std::string candidate = name + " " + std::to_string(n);
        if (!_group->Contains(candidate)) {
            return candidate;
        }
    }
}

template <class Archive>
void FormPod::save(Archive& ar, const unsigned int /*version*/) const {
    // Only entries that are forms are counted, because just those are written below. Three entries
    // with one that is no form give 2; writing 3 would make load read past the last form.
    int count = 0;
    for (int i = 0; i < GetFormCount(); ++i) {
        if (GetFormAt(i)) {
            ++count;
        }
    }
    ar << count;
    for (int i = 0; i < GetFormCount(); ++i) {
        if (std::shared_ptr<Form> form = GetFormAt(i)) {
            form->Save(ar);
        }
    }
}

template <class Archive>
void FormPod::load(Archive& ar, const unsigned int version) {
    // The pod is emptied first, so a read that throws leaves it empty or partly filled.
    // FormsFile::Read therefore loads into a temporary pod.
    RemoveAllForms();
    int count = 0;
    ar >> count;
    if (count < 0) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                "negative form count");
    }
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<Form> form = Form::LoadThisForm(ar, version);
        if (_group->Contains(form->GetName())) {
            // Two forms of one name would lose one; the later one takes a free name.
            const std::string name = prv_FreeName(form->GetName());
            wxLogWarning("FormPod::load renamed a second form named '%s' to '%s'", wxString::FromUTF8(form->GetName()),
                         wxString::FromUTF8(name));
            // The new name has to be in place before AddForm, and prv_FreeName has checked it
            // against the forms loaded so far.
            form->GroupableObject::SetName(name);
        }
        AddForm(form);
    }
}

// The template bodies are in this source file, so other sources can link only to the archive types
// instantiated here. A further archive type needs its own line.
template void FormPod::save<cdz::files::TextOArchive>(cdz::files::TextOArchive&, const unsigned int) const;
template void FormPod::load<cdz::files::CheckedTextIArchive>(cdz::files::CheckedTextIArchive&, const unsigned int);
