#pragma once

#include "undo/UndoAction.h"

#include <wx/font.h>

// Undo record of the performer label font (stand-in: the font it restores).
class UAPerformerLabelFont : public UndoAction {
public:
    explicit UAPerformerLabelFont(const wxFont& font) : UndoAction("UAPerformerLabelFont"), _font(font) {}
    const wxFont& GetFont() const { return _font; }

private:
    wxFont _font;
};
