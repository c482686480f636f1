#pragma once

#include "foundation/JsonValue.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

#include <string>

// A change of a performer's appearance or manner of marching at one count of a set.
// Each kind carries its own type id; delay (in counts) postpones the change during
// playback, propagate carries it into the start of the following sets.
class CountEvent {
public:
    CountEvent(int type, float delay, bool propagate);
    virtual ~CountEvent();

    // Copies a same-kind source (its own fields, delay, propagate); another kind is ignored.
    virtual CountEvent& operator=(const CountEvent& rhs);
    // Compares type, delay and propagate only; the kinds' own fields take no part.
    virtual bool operator==(const CountEvent& rhs) const {
        return delay == rhs.delay && _type == rhs._type && propagate == rhs.propagate;
    }
    bool operator!=(const CountEvent& rhs) const { return !(*this == rhs); }
    // json holds the event under the kind's type key.
    virtual void ConvertJson(const JsonValue& json);
    virtual void EmitJson(JsonValue& json) const;
    // A new event of the same kind, owned by the caller.
    virtual CountEvent* Clone() const = 0;
    virtual wxString GetTypeKey() const = 0;

    static CountEvent* Copy(const CountEvent& event) { return event.Clone(); }
    // Type id of a JSON type key; 0 (and an error line) for an unknown key.
    static int GetCountEventType(const wxString& typeKey);

    int GetType() const { return _type; }
    float GetDelay() const { return delay; }
    bool GetPropagate() const { return propagate; }
    void SetDelay(float value) { delay = value; }
    void SetPropagate(bool value) { propagate = value; }

protected:
    CountEvent(const CountEvent&) = default;

    // The base part of a copy: never the type id.
    void prv_AssignBase(const CountEvent& rhs) {
        if (_type != rhs._type) {
            prv_ReportKindMismatch();
        }
        delay = rhs.delay;
        propagate = rhs.propagate;
    }
    // The inner object of json under this kind's key (an empty object when missing).
    const JsonValue& prv_GetInner(const JsonValue& json) const;
    void prv_ConvertBaseJson(const JsonValue& inner);
    void prv_EmitBaseJson(JsonValue& inner, bool withPropagate) const;

    static void prv_ReportKindMismatch();
    // JSON members read without a presence test: a missing or foreign value reads as 0 or empty.
    static double prv_ReadJsonNumber(const JsonValue& inner, const char* key);
    static wxString prv_ReadJsonText(const JsonValue& inner, const char* key);

    int _type;
    float delay;
    bool propagate;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        ar& _type;
        if (version >= 1) {
            ar& delay;
        }
        if (version >= 2) {
            ar& propagate;
        }
    }
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(CountEvent)
BOOST_CLASS_VERSION(CountEvent, 2)
BOOST_CLASS_TRACKING(CountEvent, boost::serialization::track_never)

// The archive declarations every kind shares.
#define CDZ_COUNT_EVENT_ARCHIVE(Kind, Version)                    \
    BOOST_CLASS_VERSION(Kind, Version)                            \
    BOOST_CLASS_TRACKING(Kind, boost::serialization::track_never) \
    BOOST_CLASS_EXPORT_KEY2(Kind, #Kind)
