#pragma once

#include "undo/UndoAction.h"

#include <wx/colour.h>
#include <wx/image.h>

// What the flag action needs of a flag: its looks. The flag of the 3D models
// implements it; setting the texture image resets the flag's scale to 1 x 1.
class FlagLooks {
public:
    virtual ~FlagLooks() = default;
    virtual wxImage GetTextureImage() const = 0;
    virtual wxImage GetShapeImage() const = 0;
    virtual void GetScale(float& x, float& y) const = 0;
    virtual wxColour GetFlagColour() const = 0;
    virtual wxColour GetPoleColour() const = 0;
    virtual unsigned char GetFlagAlpha() const = 0;
    virtual bool IsColourOverlay() const = 0;

    virtual void SetFlagColour(const wxColour& colour) = 0;
    virtual void SetPoleColour(const wxColour& colour) = 0;
    virtual void SetColourOverlay(bool overlay) = 0;
    virtual void SetFlagAlpha(unsigned char alpha) = 0;
    virtual void SetShapeImage(const wxImage& image) = 0;
    virtual void SetTextureImage(const wxImage& image) = 0;
    virtual void SetScale(float x, float y) = 0;
};

// The looks of a flag.
struct FlagInfo {
    explicit FlagInfo(const FlagLooks& flag);
    // The colours first and the scale last: setting the texture resets the scale.
    void Apply(FlagLooks& flag) const;

    wxImage _textureImage;
    wxImage _shapeImage;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    wxColour _flagColour;
    wxColour _poleColour;
    unsigned char _flagAlpha = 255;
    unsigned char _colourOverlay = 0;
};

// A change of a flag in the flag editor, recorded before it.
class UAFlagChange : public UndoAction {
public:
    explicit UAFlagChange(FlagLooks* flag);

    void HandleUndo() override;

private:
    FlagLooks* _flag;
    FlagInfo _info;
};
