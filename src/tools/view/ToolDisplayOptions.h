#pragma once

#include "view/Tool.h"

// What the 2D and the 3D view draw: textures, scenery, the performer style, the
// canvas texture and the layers of each view. The settings are the state; the
// panel only shows and writes them.
class ToolDisplayOptions : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override;
};
