#include "motion/MotionObject.h"

#include "foundation/DebugTextStream.h"
#include "foundation/VECTOR2.h"
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSubsetData.h"

#include <wx/log.h>

MotionObject::MotionObject(int type) : _type(type) {}

MotionObject::~MotionObject() {}

void MotionObject::ConvertJson(const JsonValue& /*path*/) {}

void MotionObject::EmitJson(JsonValue& /*record*/) const {}

void MotionObject::MovePickedPoint(int /*nameCount*/, const std::vector<unsigned int>& /*names*/,
                                   const VECTOR3& /*point*/, bool /*recalculate*/) {}

void MotionObject::HandlePickClick(int /*nameCount*/, const std::vector<unsigned int>& /*names*/,
                                   const VECTOR3& /*point*/) {}

MotionObject& MotionObject::operator=(const MotionObject& rhs) {
    prv_CopyBaseFields(rhs);
    return *this;
}

void MotionObject::prv_CopyBaseFields(const MotionObject& rhs) {
    if (this == &rhs) {
        return;
    }
    _subset = rhs._subset;
    _counts = rhs._counts;
    _percentOfSet = rhs._percentOfSet;
    _stepTiming = rhs._stepTiming;
    _isSubhold = rhs._isSubhold;
}

void MotionObject::prv_LoadLegacySubset(boost::archive::text_iarchive& ar, const unsigned int version) {
    PerformerSetData* setData = PerformerSetData::GetSetDataBeingRead();
    PerformerSubsetData* subsetData = setData != nullptr ? setData->InsertSubset(_subset) : nullptr;
    if (version == 1) {
        VECTOR2 direction;
        float length = 0.0f;
        ar& direction;
        ar& length;
        if (subsetData != nullptr) {
            subsetData->SetLabel(direction, length);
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

std::shared_ptr<MotionObject> MotionObject::LoadThisMO(boost::archive::text_iarchive& ar,
                                                       const unsigned int /*version*/) {
    int type = 255;
    ar& type;
    std::shared_ptr<MotionObject> move;
    switch (type) {
        case MO_BEZIER:
            move = std::make_shared<MOBezier>();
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
            move = std::make_shared<MOBezier>();
            break;
    }
    move->LoadArchive(ar);
    return move;
}
