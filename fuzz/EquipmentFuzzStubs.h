#pragma once

// The equipment readers built alone: no program window, so no body model to
// carry the materials (the readers then keep them to themselves).
#include "models/CalCoreModelLoader.h"
#include "models/CallyModel.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "view/GUI.h"

bool Gui::HasInstance() { return false; }
Gui* Gui::Instance() { return nullptr; }
ModelControl* ModelControl::Instance() { return nullptr; }
ModelGroup* ModelControl::GetModelGroup(const wxString&) { return nullptr; }
int ModelGroup::LoadMaterial(CalCoreModel*, const wxString&, const wxString&, UniformRegion*) { return -1; }
// No materials of a body model to hang textures on, and no drawn textures to forget.
bool CalCoreModelLoader::HangMapTexture(CalCoreMaterial*, int, unsigned int) { return false; }
std::optional<unsigned int> CalCoreModelLoader::TakeMapTexture(CalCoreMaterial*, int) { return std::nullopt; }
void CallyModel::ForgetTexture(unsigned int) {}
