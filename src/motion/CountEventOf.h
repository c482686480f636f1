#pragma once

#include "motion/CountEvent.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>

#include <typeinfo>

// What every kind of count event does the same way. A kind derives from CountEventOf<Kind>
// and gives, for this class only (befriend it):
//  - ArchiveFields(ar, version): its own fields, archived before the base part; a kind that reads
//    its fields differently from how it writes them gives SaveFields and LoadFields instead;
//  - ConvertFields(inner) / EmitFields(inner): its own members in the object under its type key;
//  - kEmitsPropagate: whether its JSON holds the propagate flag.
// The archive sees the kind directly on CountEvent: this class adds no archived level, no
// members and no virtual functions of its own.
template <class Kind>
class CountEventOf : public CountEvent {
public:
    // Copies a source of the same kind; another kind is ignored.
    CountEvent& operator=(const CountEvent& rhs) override {
        if (typeid(rhs) == typeid(Kind)) {
            prv_Self() = static_cast<const Kind&>(rhs);
        }
        return *this;
    }
    void ConvertJson(const JsonValue& json) override {
        const JsonValue& inner = prv_GetInner(json);
        prv_Self().ConvertFields(inner);
        prv_ConvertBaseJson(inner);
    }
    void EmitJson(JsonValue& json) const override {
        JsonValue inner = JsonValue::object();
        prv_EmitBaseJson(inner, Kind::kEmitsPropagate);
        prv_Self().EmitFields(inner);
        json[GetTypeKey().utf8_string()] = std::move(inner);
    }
    CountEvent* Clone() const override { return new Kind(prv_Self()); }

protected:
    CountEventOf(int type, float delayCounts, bool propagateFlag) : CountEvent(type, delayCounts, propagateFlag) {}
    CountEventOf(const CountEventOf&) = default;
    // The base part of the kind's own assignment, which copies its fields memberwise:
    // stepping copies whole states for every performer, so this stays inline.
    CountEventOf& operator=(const CountEventOf& rhs) {
        prv_AssignBase(rhs);
        return *this;
    }

    // Both directions through ArchiveFields unless the kind hides these with its own.
    template <class Archive>
    void SaveFields(Archive& ar, const unsigned int version) {
        prv_Self().ArchiveFields(ar, version);
    }
    template <class Archive>
    void LoadFields(Archive& ar, const unsigned int version) {
        prv_Self().ArchiveFields(ar, version);
    }

private:
    Kind& prv_Self() { return static_cast<Kind&>(*this); }
    const Kind& prv_Self() const { return static_cast<const Kind&>(*this); }

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        Kind& self = prv_Self();
        if constexpr (Archive::is_saving::value) {
            self.SaveFields(ar, version);
        } else {
            self.LoadFields(ar, version);
        }
        // Of the kind itself, as the kinds always wrote it.
        ar& boost::serialization::base_object<CountEvent>(self);
    }
};
