#include "motion/MOMulti.h"

#include "foundation/Painter.h"
#include "motion/MOBezier.h"
#include "motion/MORotate.h"

#include <wx/log.h>

BOOST_CLASS_EXPORT_IMPLEMENT(MOMulti)

MOMulti::MOMulti() : MotionObject(MO_MULTI) {}

void MOMulti::Recalculate() {
    for (const auto& move : _moves) move->Recalculate();
}

void MOMulti::Draw(unsigned int renderMode, bool showHandles) {
    Painter& painter = Painter::Get();
    painter.PushName(0);
    for (size_t i = 0; i < _moves.size(); ++i) {
        painter.LoadName(static_cast<unsigned int>(i));
        _moves[i]->Draw(renderMode, showHandles);
    }
    painter.PopName();
}

const MotionObject* MOMulti::prv_FindMoveAt(float fraction) const {
    for (const auto& move : _moves) {
        if (move->GetPercentOfSet() >= fraction) {
            return move.get();
        }
    }
    return nullptr;
}

float MOMulti::GetAngleAt(float fraction) const {
    if (_moves.empty()) {
        wxLogError("MOMulti::GetAngleAt: no paths in the list");
        return 0.0f;
    }
    if (fraction == 0.0f) {
        return _moves.front()->GetAngleAt(0.0f);
    }
    if (fraction == 1.0f) {
        return _moves.back()->GetAngleAt(1.0f);
    }
    const MotionObject* move = prv_FindMoveAt(fraction);
    if (move == nullptr) {
        wxLogError("MOMulti::GetAngleAt: Could not find requested percent: %f", fraction);
        return 0.0f;
    }
    return move->GetAngleAt(fraction);
}

void MOMulti::GetPointAt(VECTOR3& point, float fraction) const {
    const MotionObject* move = prv_FindMoveAt(fraction);
    if (move == nullptr) {
        wxLogError("MOMulti::GetPointAt: Could not find requested percent: %f", fraction);
        point = VECTOR3();
        return;
    }
    move->GetPointAt(point, fraction);
}

std::shared_ptr<MotionObject> MOMulti::Clone() const {
    auto copy = std::make_shared<MOMulti>();
    *copy = *this;
    return copy;
}

float MOMulti::GetLength() const {
    float length = 0.0f;
    for (const auto& move : _moves) length += move->GetLength();
    return length;
}

std::shared_ptr<MotionObject> MOMulti::SplitAt(float /*fraction*/) { return std::make_shared<MOMulti>(); }

void MOMulti::SaveArchive(boost::archive::text_oarchive& ar, const unsigned int /*version*/) const {
    const int type = _type;
    ar& type;
    ar&* this;
}

void MOMulti::LoadArchive(boost::archive::text_iarchive& ar) { ar&* this; }

void MOMulti::LoadOldArchive(boost::archive::text_iarchive& ar) { ar&* this; }

MotionObject& MOMulti::operator=(const MotionObject& rhs) {
    const auto* other = dynamic_cast<const MOMulti*>(&rhs);
    if (other == nullptr || other == this) {
        return *this;
    }
    _moves.clear();
    for (const auto& move : other->_moves) _moves.push_back(move->Clone());
    prv_CopyBaseFields(*other);
    return *this;
}
