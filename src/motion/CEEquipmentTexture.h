#pragma once

#include "foundation/InternedName.h"
#include "foundation/wxStringBoostSerialization.h"
#include "motion/CountEvent.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>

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
        name = rhs.name;
        prv_AssignBase(rhs);
        return *this;
    }
    using CountEvent::operator==;
    void ConvertJson(const JsonValue& json) override;
    void EmitJson(JsonValue& json) const override;
    CountEvent* Clone() const override;
    wxString GetTypeKey() const override { return "equipmentTexture"; }

    int eqType;
    InternedWxString name;

private:
    friend class boost::serialization::access;
    // The name goes first, unlike the field order.
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const wxString& text = name;
        ar& text;
        ar& eqType;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        wxString& text = cdz::archive::ScratchText();
        ar& text;
        name = text;
        ar& eqType;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

CDZ_COUNT_EVENT_ARCHIVE(CEEquipmentTexture, 0)
