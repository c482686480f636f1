/*
 * Defines the event that names a texture for a flag or a drum set. Its archive form is the name
 * followed by the type, and both archive methods have to keep that order.
 */
#pragma once

#include "foundation/InternedName.h"
#include "foundation/wxStringBoostSerialization.h"
#include "motion/CountEventOf.h"

// The texture of the carried equipment: a flag's or a drum set's name.
class CEEquipmentTexture : public CountEventOf<CEEquipmentTexture> {
public:
    // These numbers go into archives as they are, so changing one would alter the meaning of
    // stored records.
    enum { TYPE_FLAG = 0, TYPE_DRUMSET = 1 };

    explicit CEEquipmentTexture(const wxString& textureName = wxString(), int type = TYPE_FLAG,
                                float delayCounts = 0.0f);

    using CountEvent::operator==;
    wxString GetTypeKey() const override { return "equipmentTexture"; }

    int eqType;
    InternedWxString name;

private:
    friend class CountEventOf<CEEquipmentTexture>;
    static constexpr bool kEmitsPropagate = false;
    void ConvertFields(const JsonValue& inner);
    void EmitFields(JsonValue& inner) const;
    // The name goes first, unlike the field order.
    template <class Archive>
    void SaveFields(Archive& ar, const unsigned int /*version*/) const {
        const wxString& text = name;
        ar& text;
        ar& eqType;
    }
    template <class Archive>
    void LoadFields(Archive& ar, const unsigned int /*version*/) {
        // The archive fills a plain wxString, and the assignment below then passes the text on to
        // the interned member.
        wxString& text = cdz::archive::ScratchText();
        ar& text;
        name = text;
        ar& eqType;
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEEquipmentTexture, 0)
