/*
 * Defines the event that changes the uniform. The name is held as an interned std::string, and the
 * archive methods pass it through plain strings, so a record contains the text itself.
 */
#pragma once

#include "foundation/InternedName.h"
#include "motion/CountEventOf.h"

#include <boost/serialization/string.hpp>

#include <string>

// A change of uniform, by the uniform's name.
class CEUniformChange : public CountEventOf<CEUniformChange> {
public:
    explicit CEUniformChange(std::string uniformName = std::string(), float delayCounts = 0.0f);

    using CountEvent::operator==;
    // Also compares the uniform names.
    bool operator==(const CEUniformChange& rhs) const {
        // The base comparison is called by its full name so that it does not return to this
        // operator.
        return CountEvent::operator==(rhs) && uniform == rhs.uniform;
    }
    bool operator!=(const CEUniformChange& rhs) const { return !(*this == rhs); }
    wxString GetTypeKey() const override { return "uniformChange"; }

    InternedString uniform;

private:
    friend class CountEventOf<CEUniformChange>;
    static constexpr bool kEmitsPropagate = false;
    void ConvertFields(const JsonValue& inner);
    void EmitFields(JsonValue& inner) const;
    template <class Archive>
    void SaveFields(Archive& ar, const unsigned int /*version*/) const {
        // Binding to a plain std::string reference gives the archive a type that Boost's string
        // header can serialize.
        const std::string& text = uniform;
        ar& text;
    }
    template <class Archive>
    void LoadFields(Archive& ar, const unsigned int /*version*/) {
        // Loading needs a string that can be written to; the member takes its value only after the
        // read has succeeded.
        std::string text;
        ar& text;
        uniform = text;
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEUniformChange, 0)
