/*
 * Implements a move by delegating to a Bezier: length, points, angles, picking, JSON and drawing
 * come from the curve, while the base class holds fields such as subset and counts. Methods such
 * as GetLength dereference the curve without a test, so the constructor taking a curve replaces a
 * null one and SetBezier refuses it. Edits such as MovePickedPoint and SplitAt note the change
 * before they touch the curve.
 */
#include "motion/MOBezier.h"

#include "motion/BezierRenderer.h"
#include "foundation/Painter.h"

#include <wx/log.h>

#include <typeinfo>

BOOST_CLASS_EXPORT_IMPLEMENT(MOBezier)

MOBezier::MOBezier() : MotionObject(MO_BEZIER), _bezier(std::make_shared<Bezier>(true)) {}

MOBezier::MOBezier(std::shared_ptr<Bezier> bezier) : MotionObject(MO_BEZIER), _bezier(std::move(bezier)) {
    if (!_bezier) {
        _bezier = std::make_shared<Bezier>(true);
    }
}

void MOBezier::Recalculate() {
    MoveChanges::Note();
    _bezier->RecalculateSegments();
}

void MOBezier::ConvertJson(const JsonValue& path) { _bezier->ConvertJson(path); }

void MOBezier::Draw(unsigned int renderMode, bool showHandles) {
    Painter& painter = Painter::Get();
    BezierRenderer rendererObject;
    BezierRenderer* renderer = &rendererObject;
    painter.PushName(0);
    if (showHandles) {
        renderer->DrawNodes(_bezier.get(), renderMode, true);
    }
    renderer->DrawControlPoints(_bezier.get(), showHandles, renderMode);
    painter.PopName();
}

float MOBezier::GetAngleAt(float fraction) const { return _bezier->GetAngleAt(fraction); }

void MOBezier::EmitJson(JsonValue& record) const { _bezier->EmitJson(record); }

std::shared_ptr<MotionObject> MOBezier::Clone() const {
    auto copy = std::make_shared<MOBezier>();
    copy->CopyFrom(*this);
    return copy;
}

float MOBezier::GetLength() const { return _bezier->GetLength(); }

// The piece the curve returns is wrapped in a new move. Only the curve is handed over: subset,
// counts and percentOfSet are not set here.
std::shared_ptr<MotionObject> MOBezier::SplitAt(float fraction) {
    MoveChanges::Note();
    return std::make_shared<MOBezier>(_bezier->SplitAt(fraction));
}

void MOBezier::GetPointAt(VECTOR3& point, float fraction) const { point = _bezier->GetPointAt(fraction); }

void MOBezier::MovePickedPoint(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point,
                               bool recalculate) {
    MoveChanges::Note();
    _bezier->MovePickedPoint(nameCount, names, point, recalculate);
}

void MOBezier::HandlePickClick(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point) {
    MoveChanges::Note();
    _bezier->HandlePickClick(nameCount, names, point);
}

// The type is written ahead of the record. LoadArchive does not read it, so the reader has to have
// taken it already.
void MOBezier::SaveArchive(cdz::files::TextOArchive& ar, const unsigned int /*version*/) const {
    const int type = _type;
    ar& type;
    ar&* this;
}

void MOBezier::SetColour(const VECTOR4& colour) { _bezier->SetColour(colour); }

void MOBezier::SetBeginPosition(const VECTOR3& position) {
    MoveChanges::Note();
    _bezier->MovePickedPoint(2, {0, 0}, position, true);
}

void MOBezier::SetEndPosition(const VECTOR3& position) {
    MoveChanges::Note();
    // Without the max, an empty curve would give -1, which turns into a huge unsigned index. Two
    // nodes give 1.
    const unsigned int last = static_cast<unsigned int>(std::max(0, _bezier->GetNodeCount() - 1));
    _bezier->MovePickedPoint(2, {0, last}, position, true);
}

void MOBezier::LoadArchive(cdz::files::CheckedTextIArchive& ar) { ar&* this; }

void MOBezier::LoadOldArchive(cdz::files::CheckedTextIArchive& ar) {
    // The curve is read into a fresh object and adopted only afterwards, so a read that throws
    // here leaves the old one in place.
    auto curve = std::make_shared<Bezier>();
    ar&* curve;
    _bezier = curve;
    ar& _subset;
    ar& _counts;
    NoteChange();
    ar& _percentOfSet;
}

MotionObject& MOBezier::operator=(const MotionObject& rhs) {
    MoveChanges::Note();
    // A dynamic_cast to a reference throws for another kind of move; that is logged, and this move
    // keeps its path and fields.
    try {
        CopyFrom(dynamic_cast<const MOBezier&>(rhs));
    } catch (const std::bad_cast& e) {
        wxLogError("MotionObject::operator= - bad_cast: %s", e.what());
    }
    return *this;
}

// Assigns into the curve this move already has instead of taking over the pointer of rhs. A move
// made with ForReading has no curve yet and gets one first; rhs must have one.
void MOBezier::CopyFrom(const MOBezier& rhs) {
    MoveChanges::Note();
    if (this == &rhs) {
        return;
    }
    if (!_bezier) {
        _bezier = std::make_shared<Bezier>(true);
    }
    *_bezier = *rhs._bezier;
    prv_CopyBaseFields(rhs);
}

void MOBezier::SetBezier(std::shared_ptr<Bezier> bezier) {
    MoveChanges::Note();
    if (!bezier) {
        wxLogError("MOBezier::SetBezier New path is NULL");
        return;
    }
    _bezier = std::move(bezier);
}
