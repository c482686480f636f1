/*
 * Holds one numbering for each axis and hands JSON reading and writing on to it, depth first and
 * width second.
 */
#include "foundation/CanvasGridNumbering.h"

CanvasGridNumbering::CanvasGridNumbering()
    : _sides{CanvasGridNumberingSide(CanvasGridNumberingSide::kNumbers, false, 0, 1, true),
             CanvasGridNumberingSide(CanvasGridNumberingSide::kLetters, true, 0, 1, true)} {}

CanvasGridNumberingSide* CanvasGridNumbering::GetSide(int axis) { return &_sides[axis == 0 ? 0 : 1]; }

const CanvasGridNumberingSide* CanvasGridNumbering::GetSide(int axis) const { return &_sides[axis == 0 ? 0 : 1]; }

// These are the numbering objects themselves, whereas EmitJson takes the objects around them and
// lets each side add its own member.
void CanvasGridNumbering::ConvertJson(const JsonValue& depthNumbering, const JsonValue& widthNumbering) {
    _sides[0].ConvertJson(depthNumbering);
    _sides[1].ConvertJson(widthNumbering);
}

void CanvasGridNumbering::EmitJson(JsonValue& depthDivision, JsonValue& widthDivision) const {
    _sides[0].EmitJson(depthDivision);
    _sides[1].EmitJson(widthDivision);
}
