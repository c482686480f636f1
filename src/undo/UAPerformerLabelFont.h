#pragma once

#include "undo/UndoAction.h"

#include <wx/font.h>

// The performer list's label font.
class UAPerformerLabelFont : public UndoAction {
public:
    // The font before the change.
    explicit UAPerformerLabelFont(const wxFont& font) : _font(font) {}
    void HandleUndo() override;

private:
    wxFont _font;
};
