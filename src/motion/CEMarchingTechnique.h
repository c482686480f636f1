#pragma once

#include "motion/CountEventOf.h"

// Marching technique: straight leg, crab or bicycle.
class CEMarchingTechnique : public CountEventOf<CEMarchingTechnique> {
public:
    enum { STYLE_STRAIGHT_LEG = 1720, STYLE_CRAB = 1721, STYLE_BICYCLE = 1722 };

    explicit CEMarchingTechnique(int styleValue = STYLE_STRAIGHT_LEG);

    using CountEvent::operator==;
    wxString GetTypeKey() const override { return "marchingTechnique"; }

    // JSON text of a style (empty for none of the three), and the style of a text (-1 for none).
    static wxString GetStyleText(int styleValue);
    static int GetStyleFromText(const wxString& text);

    int style;

private:
    friend class CountEventOf<CEMarchingTechnique>;
    static constexpr bool kEmitsPropagate = false;
    void ConvertFields(const JsonValue& inner);
    void EmitFields(JsonValue& inner) const;
    template <class Archive>
    void ArchiveFields(Archive& ar, const unsigned int /*version*/) {
        ar& style;
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEMarchingTechnique, 0)
