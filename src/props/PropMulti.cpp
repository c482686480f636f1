/*
 * Forwards prop operations to a list of owned single props, so that a group can be drawn,
 * measured, stored and copied like one prop. Parts come in through FromJson, AddProp, CopyParts or
 * load; the first two append, the last two empty the list first. Drawing, JSON output and the
 * standing methods then walk the list in order. Copies are deep, so no two groups share a part.
 */
#include "props/PropMulti.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/PointerListRecord.h"
#include "archive/TextOArchive.h"

#include <boost/serialization/export.hpp>
#include <wx/log.h>

#include <algorithm>

// Pairs with the export key in the header, so that a group can be stored and read back through a
// PropBase pointer.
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
        // The part joins the list only once its element is read, so an exception in between leaves
        // no half-read part behind.
        auto part = std::make_unique<Prop>();
        part->FromJson(element);
        _parts.push_back(std::move(part));
    }
}

void PropMulti::Draw2D(wxDC& dc, bool printing, bool selected, float angle, const VECTOR2& point) {
    for (const auto& part : _parts) part->Draw2D(dc, printing, selected, angle, point);
}

void PropMulti::Draw3D(unsigned int renderMode, bool highlight, const VECTOR4& colour, float lineWidth) {
    for (const auto& part : _parts) part->Draw3D(renderMode, highlight, colour, lineWidth);
}

void PropMulti::ToJson(JsonValue& parent) const {
    for (const auto& part : _parts) part->ToJson(parent);
}

float PropMulti::GetStandingHeight(const VECTOR3& point, const VECTOR3& origin, float angle) const {
    // Starting from 0 means an empty group gives 0 and a negative part can't lower the result:
    // heights of -0.2, 0.5 and 0.3 give 0.5.
    float height = 0.0f;
    for (const auto& part : _parts) height = std::max(height, part->GetStandingHeight(point, origin, angle));
    return height;
}

void PropMulti::SetStandable(bool standable) {
    for (const auto& part : _parts) part->SetStandable(standable);
}

void PropMulti::AddProp(Prop* prop, float angle, const VECTOR3& position) {
    if (prop == nullptr) {
        return;
    }
    prop->SetAngle(angle);
    prop->SetPosition(position);
    _parts.emplace_back(prop);
}

void PropMulti::RemovePropAt(int index) {
    if (index >= 0 && index < GetPropCount()) {
        _parts.erase(_parts.begin() + index);
    }
}

Prop* PropMulti::GetProp(int index) const { return index >= 0 && index < GetPropCount() ? _parts[index].get() : nullptr; }

void PropMulti::CopyParts(const PropMulti& other) {
    // Without this test a self-copy would clear the very parts it is about to read.
    if (this == &other) {
        return;
    }
    ClearParts();
    for (const auto& part : other._parts) _parts.push_back(std::make_unique<Prop>(*part));
}

void PropMulti::ClearParts() {
    _parts.clear();
}

template <class Archive>
void PropMulti::save(Archive& ar, const unsigned int /*version*/) const {
    // load reads in this same order, parts before the base; changing one side alone makes stored
    // files unreadable.
    ar << cdz::files::PointerListRecord<PropBase, Prop>(_parts);
    ar << boost::serialization::base_object<PropBase>(*this);
}

template <class Archive>
void PropMulti::load(Archive& ar, const unsigned int /*version*/) {
    ClearParts();
    // Parts are single props: anything else in a damaged file is dropped. What a
    // failed read took stays with the parts, and goes with this prop.
    cdz::files::PointerListRecord<PropBase, Prop> record(_parts);
    ar >> record;
    ar >> boost::serialization::base_object<PropBase>(*this);
}

// The template bodies are seen only in this file, so an archive type used from elsewhere needs its
// own instantiation here.
template void PropMulti::save<cdz::files::TextOArchive>(cdz::files::TextOArchive&, const unsigned int) const;
template void PropMulti::load<cdz::files::CheckedTextIArchive>(cdz::files::CheckedTextIArchive&, const unsigned int);
