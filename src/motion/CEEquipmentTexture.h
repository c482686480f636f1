#pragma once

#include "foundation/wxStringBoostSerialization.h"
#include "motion/CountEvent.h"

#include <boost/serialization/base_object.hpp>

// The texture of the carried equipment: a flag's or a drum set's name.
class CEEquipmentTexture : public CountEvent {
public:
    enum { TYPE_FLAG = 0, TYPE_DRUMSET = 1 };

    explicit CEEquipmentTexture(const wxString& textureName = wxString(), int type = TYPE_FLAG,
                                float delayCounts = 0.0f);
    CEEquipmentTexture(const CEEquipmentTexture& other) = default;

    CountEvent& operator=(const CountEvent& rhs) override;
    CEEquipmentTexture& operator=(const CEEquipmentTexture& rhs) {
        eqType = rhs.eqType;
        prv_AssignName(name, rhs.name);
        prv_AssignBase(rhs);
        return *this;
    }
    using CountEvent::operator==;
    void ConvertJson(const JsonValue& json) override;
    void EmitJson(JsonValue& json) const override;
    CountEvent* Clone() const override;
    wxString GetTypeKey() const override { return "equipmentTexture"; }

    int eqType;
    wxString name;

private:
    friend class boost::serialization::access;
    // The name goes first, unlike the field order.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& name;
        ar& eqType;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEEquipmentTexture, 0)
