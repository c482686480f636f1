#pragma once

#include "foundation/JsonValue.h"

#include <boost/serialization/version.hpp>
#include <wx/string.h>

// How the major grid lines of one axis of a custom canvas are labelled: letters
// or numbers, counted from the centre line outward or from the field's edge.
class CanvasGridNumberingSide {
public:
    enum Type : int { kLetters = 0, kNumbers = 1 };

    CanvasGridNumberingSide(int type = kNumbers, bool center = false, int startingValue = 0, int increment = 1,
                            bool ascending = true);

    int GetType() const { return _type; }
    bool IsCenter() const { return _center; }
    int GetStartingValue() const { return _startingValue; }
    int GetIncrement() const { return _increment; }
    bool IsAscending() const { return _ascending; }
    void SetType(int type) { _type = type == kLetters ? kLetters : kNumbers; }
    void SetCenter(bool center) { _center = center; }
    void SetStartingValue(int value) { _startingValue = value; }
    void SetIncrement(int increment) { _increment = increment; }
    void SetAscending(bool ascending) { _ascending = ascending; }
    // "numbers" or "letters".
    wxString GetTypeName() const;

    // Reads the "numbering" object; a missing or mistyped member reads as false or 0.
    void ConvertJson(const JsonValue& numbering);
    // Writes parent["numbering"].
    void EmitJson(JsonValue& parent) const;

    bool operator==(const CanvasGridNumberingSide& other) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _type;
        ar& _center;
        ar& _startingValue;
        ar& _increment;
        ar& _ascending;
    }

private:
    int _type = kNumbers;
    bool _center = false;
    int _startingValue = 0;
    int _increment = 1;
    bool _ascending = true;
};

BOOST_CLASS_VERSION(CanvasGridNumberingSide, 0)
