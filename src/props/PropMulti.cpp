#include "props/PropMulti.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/vector.hpp>
#include <wx/log.h>

#include <algorithm>

BOOST_CLASS_EXPORT_IMPLEMENT(PropMulti)

PropMulti::PropMulti(const PropMulti& other) : PropBase(other) { CopyParts(other); }

PropMulti& PropMulti::operator=(const PropMulti& other) {
    if (this != &other) {
        CopyParts(other);
    }
    return *this;
}

PropMulti::~PropMulti() { ClearParts(); }

void PropMulti::FromJson(const JsonValue& value) {
    if (!value.is_array()) {
        wxLogError("PropMulti::FromJson the props are not an array");
        return;
    }
    for (const JsonValue& element : value) {
        auto* part = new Prop;
        part->FromJson(element);
        _parts.push_back(part);
    }
}

void PropMulti::Draw2D(wxDC& dc, bool printing, bool selected, float angle, const VECTOR2& point) {
    for (Prop* part : _parts) part->Draw2D(dc, printing, selected, angle, point);
}

void PropMulti::Draw3D(unsigned int renderMode, bool highlight, const VECTOR4& colour, float lineWidth) {
    for (Prop* part : _parts) part->Draw3D(renderMode, highlight, colour, lineWidth);
}

void PropMulti::ToJson(JsonValue& parent) const {
    for (const Prop* part : _parts) part->ToJson(parent);
}

float PropMulti::GetStandingHeight(const VECTOR3& point, const VECTOR3& origin, float angle) const {
    float height = 0.0f;
    for (const Prop* part : _parts) height = std::max(height, part->GetStandingHeight(point, origin, angle));
    return height;
}

void PropMulti::SetStandable(bool standable) {
    for (Prop* part : _parts) part->SetStandable(standable);
}

void PropMulti::AddProp(Prop* prop, float angle, const VECTOR3& position) {
    if (prop == nullptr) {
        return;
    }
    prop->SetAngle(angle);
    prop->SetPosition(position);
    _parts.push_back(prop);
}

void PropMulti::RemovePropAt(int index) {
    if (index >= 0 && index < GetPropCount()) {
        delete _parts[index];
        _parts.erase(_parts.begin() + index);
    }
}

Prop* PropMulti::GetProp(int index) const { return index >= 0 && index < GetPropCount() ? _parts[index] : nullptr; }

void PropMulti::CopyParts(const PropMulti& other) {
    if (this == &other) {
        return;
    }
    ClearParts();
    for (const Prop* part : other._parts) _parts.push_back(new Prop(*part));
}

void PropMulti::ClearParts() {
    for (Prop* part : _parts) delete part;
    _parts.clear();
}

template <class Archive>
void PropMulti::save(Archive& ar, const unsigned int /*version*/) const {
    const std::vector<PropBase*> parts(_parts.begin(), _parts.end());
    ar << parts;
    ar << boost::serialization::base_object<PropBase>(*this);
}

template <class Archive>
void PropMulti::load(Archive& ar, const unsigned int /*version*/) {
    ClearParts();
    std::vector<PropBase*> parts;
    ar >> parts;
    // Parts are single props: anything else in a damaged file is dropped.
    for (PropBase* part : parts) {
        if (auto* prop = dynamic_cast<Prop*>(part)) {
            _parts.push_back(prop);
        } else {
            delete part;
        }
    }
    ar >> boost::serialization::base_object<PropBase>(*this);
}

template void PropMulti::save<cdz::files::TextOArchive>(cdz::files::TextOArchive&, const unsigned int) const;
template void PropMulti::load<cdz::files::CheckedTextIArchive>(cdz::files::CheckedTextIArchive&, const unsigned int);
