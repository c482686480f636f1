#pragma once

#include "foundation/InternedName.h"
#include "motion/CountEvent.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include <string>

// A change of uniform, by the uniform's name.
class CEUniformChange : public CountEvent {
public:
    explicit CEUniformChange(std::string uniformName = std::string(), float delayCounts = 0.0f);
    CEUniformChange(const CEUniformChange& other) = default;

    CountEvent& operator=(const CountEvent& rhs) override;
    CEUniformChange& operator=(const CEUniformChange& rhs) {
        uniform = rhs.uniform;
        prv_AssignBase(rhs);
        return *this;
    }
    using CountEvent::operator==;
    // Also compares the uniform names.
    bool operator==(const CEUniformChange& rhs) const {
        return CountEvent::operator==(rhs) && uniform == rhs.uniform;
    }
    bool operator!=(const CEUniformChange& rhs) const { return !(*this == rhs); }
    void ConvertJson(const JsonValue& json) override;
    void EmitJson(JsonValue& json) const override;
    CountEvent* Clone() const override;
    wxString GetTypeKey() const override { return "uniformChange"; }

    InternedString uniform;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const std::string& text = uniform;
        ar& text;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        std::string text;
        ar& text;
        uniform = text;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

CDZ_COUNT_EVENT_ARCHIVE(CEUniformChange, 0)
