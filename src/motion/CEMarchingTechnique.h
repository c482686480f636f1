#pragma once

#include "motion/CountEvent.h"

#include <boost/serialization/base_object.hpp>

// Marching technique: straight leg, crab or bicycle.
class CEMarchingTechnique : public CountEvent {
public:
    enum { STYLE_STRAIGHT_LEG = 1720, STYLE_CRAB = 1721, STYLE_BICYCLE = 1722 };

    explicit CEMarchingTechnique(int styleValue = STYLE_STRAIGHT_LEG);
    CEMarchingTechnique(const CEMarchingTechnique& other) = default;

    CountEvent& operator=(const CountEvent& rhs) override;
    CEMarchingTechnique& operator=(const CEMarchingTechnique& rhs) {
        style = rhs.style;
        prv_AssignBase(rhs);
        return *this;
    }
    using CountEvent::operator==;
    void ConvertJson(const JsonValue& json) override;
    void EmitJson(JsonValue& json) const override;
    CountEvent* Clone() const override;
    wxString GetTypeKey() const override { return "marchingTechnique"; }

    // JSON text of a style (empty for none of the three), and the style of a text (-1 for none).
    static wxString GetStyleText(int styleValue);
    static int GetStyleFromText(const wxString& text);

    int style;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& style;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEMarchingTechnique, 0)
