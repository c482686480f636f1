/*
 * Builds moves from JSON records or archives and holds the base-class share of their behaviour.
 * Both readers choose a concrete type first, then let that object read its own path through a
 * virtual call. Creation, destruction and base-field copies raise the shared change count, which
 * tells holders of values computed from moves that these are stale.
 */
#include "motion/MotionObject.h"

#include "foundation/DebugTextStream.h"
#include "foundation/VECTOR2.h"
#include "motion/LegacyLabelSink.h"
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"

#include <wx/log.h>

MotionObject::MotionObject(int type) : _type(type) { NoteChange(); }

MotionObject::~MotionObject() { NoteChange(); }

void MotionObject::ConvertJson(const JsonValue& /*path*/) {}

void MotionObject::EmitJson(JsonValue& /*record*/) const {}

namespace {
// Needs an array of at least two numbers and divides each by ten, so [125, -40] gives (12.5, -4,
// 0). On false the point is left untouched.
bool MotionObjectJsonPoint(const JsonValue& record, const char* key, VECTOR3& point) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_array() || found->size() < 2) {
        return false;
    }
    point = VECTOR3(cdz::misc::GetJsonNumber((*found)[0]) / 10.0f, cdz::misc::GetJsonNumber((*found)[1]) / 10.0f, 0.0f);
    return true;
}

std::string MotionObjectPathType(const JsonValue& record) {
    const auto path = record.find("path");
    if (path == record.end() || !path->is_object()) {
        return std::string();
    }
    const auto type = path->find("type");
    return type != path->end() && type->is_string() ? type->get<std::string>() : std::string();
}
}  // namespace

// A record that is not an object still yields a default curve, so the result is never empty.
// Counts and share of the set are not read here.
std::shared_ptr<MotionObject> MotionObject::CreateFromJson(const JsonValue& record) {
    const std::string pathType = record.is_object() ? MotionObjectPathType(record) : std::string();
    std::shared_ptr<MotionObject> move;
    if (pathType == "multi") {
        move = std::make_shared<MOMulti>();
    } else {
        // CreateMO has no case for multi moves and returns null for them, hence the separate
        // branch above. An unknown or absent path type becomes a curve.
        move = CreateMO(pathType == "rotate" ? MO_ROTATE : MO_BEZIER);
    }
    if (!record.is_object()) {
        return move;
    }
    VECTOR3 point;
    if (MotionObjectJsonPoint(record, "positionBegin", point)) {
        move->SetBeginPosition(point);
    }
    if (MotionObjectJsonPoint(record, "positionEnd", point)) {
        move->SetEndPosition(point);
    }
    const auto subset = record.find("subset");
    // A fractional number is cut to an int, so 2.7 becomes subset 2; a missing or non-numeric
    // value gives 0.
    move->SetSubset(subset != record.end() && subset->is_number() ? subset->get<int>() : 0);
    const auto subhold = record.find("isSubhold");
    move->SetSubhold(subhold != record.end() && subhold->is_boolean() && subhold->get<bool>());
    // A "line" keeps the shape its two end positions gave it, so its path is not read. Other kinds
    // read theirs after the ends are set.
    if (pathType != "line" && record.contains("path")) {
        move->ConvertJson(record["path"]);
    }
    return move;
}

void MotionObject::MovePickedPoint(int /*nameCount*/, const std::vector<unsigned int>& /*names*/,
                                   const VECTOR3& /*point*/, bool /*recalculate*/) {}

void MotionObject::HandlePickClick(int /*nameCount*/, const std::vector<unsigned int>& /*names*/,
                                   const VECTOR3& /*point*/) {}

MotionObject& MotionObject::operator=(const MotionObject& rhs) {
    // Noted before the self-assignment test in the helper, so even assigning a move to itself
    // raises the change count.
    MoveChanges::Note();
    prv_CopyBaseFields(rhs);
    return *this;
}

// The type code is not copied: it belongs to the concrete class, which an assignment cannot
// change.
void MotionObject::prv_CopyBaseFields(const MotionObject& rhs) {
    if (this == &rhs) {
        return;
    }
    NoteChange();
    _subset = rhs._subset;
    _counts = rhs._counts;
    _percentOfSet = rhs._percentOfSet;
    _stepTiming = rhs._stepTiming;
    _isSubhold = rhs._isSubhold;
}

// Called from serialize for versions below 2, once _subset has been read, so the sink learns the
// subset before its label.
void MotionObject::prv_LoadLegacySubset(cdz::files::CheckedTextIArchive& ar, const unsigned int version) {
    LegacyLabelSink* sink = LegacyLabelSink::Current();
    if (sink != nullptr) {
        sink->OnLegacySubset(_subset);
    }
    if (version == 1) {
        VECTOR2 direction;
        float length = 0.0f;
        // Version 1 records hold these two values whether or not a sink is listening; skipping
        // them would shift each later read in the archive.
        ar& direction;
        ar& length;
        if (sink != nullptr) {
            sink->OnLegacyLabel(direction, length);
        }
    }
}

std::shared_ptr<MotionObject> MotionObject::CreateMO(int type) {
    switch (type) {
        case MO_BEZIER:
            return std::make_shared<MOBezier>();
        case MO_ROTATE:
            return std::make_shared<MORotate>();
        default:
            return nullptr;
    }
}

std::shared_ptr<MotionObject> MotionObject::LoadThisMO(cdz::files::CheckedTextIArchive& ar,
                                                       const unsigned int /*version*/) {
    // Starts at a value matching no case.
    int type = 255;
    ar& type;
    std::shared_ptr<MotionObject> move;
    switch (type) {
        case MO_BEZIER:
            // The record brings its own curve: no default one to build and drop.
            move = std::make_shared<MOBezier>(MOBezier::ForReading{});
            break;
        case MO_ROTATE:
            move = std::make_shared<MORotate>();
            break;
        case MO_MULTI:
            // Written as such by its own SaveArchive; read back as what it is.
            move = std::make_shared<MOMulti>();
            break;
        default:
            wxLogError("MotionObject::Load Defaulted! type=%d", type);
            GetDebugTextStream() << "MotionObject::Load Defaulted!\n";
            // An unknown code is logged, and the record is then read as a curve.
            move = std::make_shared<MOBezier>();
            break;
    }
    move->LoadArchive(ar);
    return move;
}
