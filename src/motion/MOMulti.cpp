/*
 * Chains sub-moves into one walk. Each leg's percentOfSet is the share of the whole move at which
 * it ends, so the legs have to be in ascending order, and a leg begins where the one before it
 * ends. Point and angle queries use prv_FindMoveAt to turn a fraction of the whole into a leg and
 * a fraction of that leg, then ask the leg. Copies clone the legs, so an edit to a copy does not
 * reach the source.
 */
#include "motion/MOMulti.h"

#include "foundation/Painter.h"
#include "motion/MOBezier.h"
#include "motion/MORotate.h"

#include <wx/log.h>

#include <algorithm>

BOOST_CLASS_EXPORT_IMPLEMENT(MOMulti)

MOMulti::MOMulti() : MotionObject(MO_MULTI) {}

void MOMulti::Recalculate() {
    MoveChanges::Note();
    for (const auto& move : _moves) move->Recalculate();
}

void MOMulti::EmitJson(JsonValue& record) const {
    JsonValue moves = JsonValue::array();
    for (const auto& move : _moves) {
        JsonValue sub = JsonValue::object();
        // Positions are written at ten times their stored value: 1.5 becomes 15.
        const VECTOR3 begin = move->GetPointAt(0.0f) * 10.0f;
        const VECTOR3 end = move->GetPointAt(1.0f) * 10.0f;
        sub["positionBegin"] = begin.EmitJson(begin[2] != 0.0f);
        sub["positionEnd"] = end.EmitJson(end[2] != 0.0f);
        sub["subset"] = move->GetSubset();
        sub["counts"] = move->GetCounts();
        sub["percentOfSet"] = static_cast<double>(move->GetPercentOfSet());
        sub["stepTiming"] = static_cast<double>(move->GetStepTiming());
        sub["isSubhold"] = move->IsSubhold();
        move->EmitJson(sub);
        moves.push_back(std::move(sub));
    }
    JsonValue path = JsonValue::object();
    path["type"] = "multi";
    path["moves"] = std::move(moves);
    record["path"] = std::move(path);
}

void MOMulti::ConvertJson(const JsonValue& path) {
    // No editor nests these: a document nesting them without end is refused
    // before it can exhaust the stack.
    static thread_local int depth = 0;
    constexpr int kMaxDepth = 8;
    // Cleared before the checks, so a refused path leaves the move without legs instead of with
    // its old ones. depth is 0 for the outermost call, so eight levels are read and a ninth stays
    // empty.
    _moves.clear();
    if (!path.is_object() || !path.contains("moves") || !path["moves"].is_array() || depth >= kMaxDepth) {
        return;
    }
    // The destructor lowers depth on each way out, exceptions included; a count left too high
    // would make later documents on this thread be refused.
    struct Nested {
        Nested() { ++depth; }
        ~Nested() { --depth; }
    } nested;
    // A missing or non-numeric value takes the fallback. For percentOfSet that is 1, a leg that
    // runs to the end of the whole move.
    auto number = [](const JsonValue& sub, const char* key, float fallback) {
        const auto found = sub.find(key);
        return found != sub.end() && found->is_number() ? cdz::misc::GetJsonNumber(*found) : fallback;
    };
    for (const JsonValue& sub : path["moves"]) {
        if (!sub.is_object()) {
            continue;
        }
        std::shared_ptr<MotionObject> move = CreateFromJson(sub);
        move->SetCounts(static_cast<int>(number(sub, "counts", 0.0f)));
        move->SetPercentOfSet(number(sub, "percentOfSet", 1.0f));
        move->SetStepTiming(number(sub, "stepTiming", 1.0f));
        _moves.push_back(std::move(move));
    }
}

void MOMulti::Draw(unsigned int renderMode, bool showHandles) {
    Painter& painter = Painter::Get();
    painter.PushName(0);
    for (size_t i = 0; i < _moves.size(); ++i) {
        // Gives each leg its own index as the name in force, so that what it draws can be told
        // apart from the other legs.
        painter.LoadName(static_cast<unsigned int>(i));
        _moves[i]->Draw(renderMode, showHandles);
    }
    painter.PopName();
}

const MotionObject* MOMulti::prv_FindMoveAt(float fraction, float& legFraction) const {
    // Each leg ends at its own share of the whole move; it is walked from the end of
    // the leg before, so that the performer passes from leg to leg without a jump.
    float begin = 0.0f;
    for (const auto& move : _moves) {
        const float end = move->GetPercentOfSet();
        if (end >= fraction) {
            // With legs ending at 0.25 and 1.0, fraction 0.5 falls in the second: (0.5 - 0.25) /
            // 0.75 is one third of it. Exactly 0.25 is still the end of the first. A leg with no
            // share of its own would divide by zero, so it counts as finished.
            legFraction = end > begin ? std::clamp((fraction - begin) / (end - begin), 0.0f, 1.0f) : 1.0f;
            return move.get();
        }
        begin = end;
    }
    legFraction = 0.0f;
    return nullptr;
}

float MOMulti::GetAngleAt(float fraction) const {
    if (_moves.empty()) {
        wxLogError("MOMulti::GetAngleAt: no paths in the list");
        return 0.0f;
    }
    // The two ends are answered without a search, so fraction 1 gives an angle even when the last
    // leg's percentOfSet falls short of 1.
    if (fraction == 0.0f) {
        return _moves.front()->GetAngleAt(0.0f);
    }
    if (fraction == 1.0f) {
        return _moves.back()->GetAngleAt(1.0f);
    }
    float legFraction = 0.0f;
    const MotionObject* move = prv_FindMoveAt(fraction, legFraction);
    if (move == nullptr) {
        wxLogError("MOMulti::GetAngleAt: Could not find requested percent: %f", fraction);
        return 0.0f;
    }
    return move->GetAngleAt(legFraction);
}

void MOMulti::GetPointAt(VECTOR3& point, float fraction) const {
    float legFraction = 0.0f;
    const MotionObject* move = prv_FindMoveAt(fraction, legFraction);
    if (move == nullptr) {
        wxLogError("MOMulti::GetPointAt: Could not find requested percent: %f", fraction);
        point = VECTOR3();
        return;
    }
    move->GetPointAt(point, legFraction);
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

void MOMulti::SaveArchive(cdz::files::TextOArchive& ar, const unsigned int /*version*/) const {
    const int type = _type;
    ar& type;
    ar&* this;
}

void MOMulti::LoadArchive(cdz::files::CheckedTextIArchive& ar) { ar&* this; }

void MOMulti::LoadOldArchive(cdz::files::CheckedTextIArchive& ar) { ar&* this; }

MotionObject& MOMulti::operator=(const MotionObject& rhs) {
    MoveChanges::Note();
    const auto* other = dynamic_cast<const MOMulti*>(&rhs);
    // This test comes before the clearing, which would empty the source too if a move were
    // assigned to itself. Another kind of move leaves the legs unchanged.
    if (other == nullptr || other == this) {
        return *this;
    }
    _moves.clear();
    for (const auto& move : other->_moves) _moves.push_back(move->Clone());
    prv_CopyBaseFields(*other);
    return *this;
}
