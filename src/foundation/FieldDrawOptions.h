#pragma once

#include "foundation/Ids.h"

// What a frame of the field shows, decided once by whoever draws the frame (the canvas
// reads its keys and the tool mode) and handed to the lists before they draw.
struct FieldDrawOptions {
    // The tool mode: the selection's handles show in performer mode, the forms' handles
    // in form mode, the paths take the mouse in path mode.
    int toolMode = cdz::kToolModePerformers;
    // Held keys that hide what they cover, to show what lies beneath.
    bool hidePerformers = false;
    bool hideExpandWidget = false;
    bool hideRotateWidget = false;
    // Ctrl alone held: dragging a rotate handle's centre moves the pivot and not what it
    // turns; the centre shows it in orange.
    bool pivotOnly = false;
};
