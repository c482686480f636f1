#pragma once

#include "motion/CountEvent.h"

#include <boost/serialization/base_object.hpp>

// The equipment carried: an id of the field renderer's equipment list (0 = none).
class CEEquipmentChange : public CountEvent {
public:
    explicit CEEquipmentChange(int equipmentId = 0, float delayCounts = 0.0f);
    CEEquipmentChange(const CEEquipmentChange& other) = default;

    CountEvent& operator=(const CountEvent& rhs) override;
    CEEquipmentChange& operator=(const CEEquipmentChange& rhs) {
        equipment = rhs.equipment;
        prv_AssignBase(rhs);
        return *this;
    }
    using CountEvent::operator==;
    // JSON names the equipment; the id is looked up in the field renderer's list.
    void ConvertJson(const JsonValue& json) override;
    void EmitJson(JsonValue& json) const override;
    CountEvent* Clone() const override;
    wxString GetTypeKey() const override { return "equipmentChange"; }

    int equipment;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& equipment;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEEquipmentChange, 0)
