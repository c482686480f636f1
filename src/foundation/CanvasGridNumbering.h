#pragma once

#include "foundation/CanvasGridNumberingSide.h"
#include "foundation/JsonValue.h"

#include <boost/serialization/version.hpp>

// The labels of both axes of a custom canvas: side 0 the depth lines (numbers
// from the front edge by default), side 1 the width lines (centred letters).
class CanvasGridNumbering {
public:
    CanvasGridNumbering();

    // The side of an axis: 0 depth, 1 width; any other axis gives the width side.
    CanvasGridNumberingSide* GetSide(int axis);
    const CanvasGridNumberingSide* GetSide(int axis) const;

    // Reads each side from the "numbering" member of its division object.
    void ConvertJson(const JsonValue& depthNumbering, const JsonValue& widthNumbering);
    // Writes each side's "numbering" member into its division object.
    void EmitJson(JsonValue& depthDivision, JsonValue& widthDivision) const;

    bool operator==(const CanvasGridNumbering& other) const {
        return _sides[0] == other._sides[0] && _sides[1] == other._sides[1];
    }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _sides[0];
        ar& _sides[1];
    }

private:
    CanvasGridNumberingSide _sides[2];
};

BOOST_CLASS_VERSION(CanvasGridNumbering, 0)
