#pragma once

#include "uniforms/AnimationEntry.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

// One part of a body model: a body mesh ("No"), a piece of equipment ("Equip")
// or an accessory mesh a uniform can wear, found by its material thread.
struct ModelPart {
    explicit ModelPart(const wxString& name) : _name(name) {}

    // The first of the part's animations with that name, or with that Cal3D file;
    // null when none has it.
    AnimationEntry* FindAnimationByName(const wxString& name);
    const AnimationEntry* FindAnimationByName(const wxString& name) const;
    AnimationEntry* FindAnimationByFile(const wxString& file);
    const AnimationEntry* FindAnimationByFile(const wxString& file) const;

    wxString _name;
    wxString _accessory;
    wxString _mesh;
    wxString _defaultTexture;
    int _meshId = -1;
    int _submeshId = -1;
    int _id = -1;
    int _materialId = -1;
    int _materialSet = 0;
    wxColour _colour{255, 255, 255};
    // True while the colour is not laid over the region's texture.
    bool _overlayOff = true;
    bool _enabled = true;
    std::vector<AnimationEntry> _animations;
};
