#pragma once

#include "undo/UndoAction.h"

#include <wx/colour.h>

class UniformEditorTarget;
struct ModelPart;

// A region's colour and colour-overlay flag changed in the uniform editor: A is
// what the next HandleUndo gives the part, B the other state.
class UAUniformColour : public UndoAction {
public:
    UAUniformColour(UniformEditorTarget* panel, ModelPart* part, const wxColour& colourA, bool overlayA,
                    const wxColour& colourB, bool overlayB)
        : _panel(panel), _part(part), _colourA(colourA), _overlayA(overlayA), _colourB(colourB), _overlayB(overlayB) {}

    void HandleUndo() override;

private:
    UniformEditorTarget* _panel;
    ModelPart* _part;
    wxColour _colourA;
    unsigned char _overlayA;
    wxColour _colourB;
    unsigned char _overlayB;
};
