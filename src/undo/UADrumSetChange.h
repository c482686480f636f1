#pragma once

#include "undo/UndoAction.h"

#include <wx/image.h>
#include <wx/string.h>

#include <array>

// What the drum-set action needs of a drum set: the texture of each drum type.
// The drum set of the 3D models implements it.
class DrumSetTextures {
public:
    virtual ~DrumSetTextures() = default;
    // False when the set has no drum of the type.
    virtual bool GetDrumTexture(const wxString& type, wxImage& image) const = 0;
    // Gives the image to the drum of the type, when there is one.
    virtual void SetDrumTexture(const wxImage& image, const wxString& type) = 0;
};

// The looks of a drum set: the texture of each drum type, in the order of kTypes.
struct DrumSetInfo {
    static const std::array<wxString, 4> kTypes;

    explicit DrumSetInfo(const DrumSetTextures& drumSet);
    void Apply(DrumSetTextures& drumSet) const;

    std::array<wxImage, 4> _images;
};

// A change of a drum set's textures in the drum-set editor, recorded before it.
class UADrumSetChange : public UndoAction {
public:
    explicit UADrumSetChange(DrumSetTextures* drumSet);

    void HandleUndo() override;

private:
    DrumSetTextures* _drumSet;
    DrumSetInfo _info;
};
