#pragma once

#include <wx/string.h>

// One animation a model group can play: its name in the animation lists, the
// Cal3D file it is loaded from (also its core animation's name), whether it
// loops, and its fade-in.
struct AnimationEntry {
    AnimationEntry() = default;
    explicit AnimationEntry(const wxString& name) : _name(name) {}

    wxString _name;
    wxString _fileName;
    bool _repeat = false;
    int _animationId = -1;
    float _fadeIn = 0.5f;
};
