#pragma once

#include "motion/CountEventOf.h"

// The equipment carried: an id of the field renderer's equipment list (0 = none).
class CEEquipmentChange : public CountEventOf<CEEquipmentChange> {
public:
    explicit CEEquipmentChange(int equipmentId = 0, float delayCounts = 0.0f);

    using CountEvent::operator==;
    // JSON names the equipment; the id is looked up in the field renderer's list.
    wxString GetTypeKey() const override { return "equipmentChange"; }

    int equipment;

private:
    friend class CountEventOf<CEEquipmentChange>;
    static constexpr bool kEmitsPropagate = false;
    void ConvertFields(const JsonValue& inner);
    void EmitFields(JsonValue& inner) const;
    template <class Archive>
    void ArchiveFields(Archive& ar, const unsigned int /*version*/) {
        ar& equipment;
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEEquipmentChange, 0)
