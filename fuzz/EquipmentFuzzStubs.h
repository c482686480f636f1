#pragma once

// The equipment readers built alone: no program window, so no body model to
// carry the materials (the readers then keep them to themselves).
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "view/GUI.h"

bool Gui::HasInstance() { return false; }
Gui* Gui::Instance() { return nullptr; }
ModelControl* ModelControl::Instance() { return nullptr; }
ModelGroup* ModelControl::GetModelGroup(const wxString&) { return nullptr; }
int ModelGroup::LoadMaterial(CalCoreModel*, const wxString&, const wxString&, UniformRegion*) { return -1; }
