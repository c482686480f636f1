#pragma once

#include <wx/colour.h>
#include <wx/string.h>

struct ModelPart;

// What the uniform editor's undo actions ask of the editor: the uniform editor
// panel implements it. The parts are the editor's model group's; the actions
// only hand them back.
class UniformEditorTarget {
public:
    virtual ~UniformEditorTarget() = default;

    virtual void AttachAccessory(ModelPart* part) = 0;
    // Takes off the accessory worn in the slot ("Arms", "Head", ...), if any.
    virtual void DetachAccessory(const wxString& slot) = 0;
    // The part's colour and its colour-overlay flag.
    virtual void SetPartColour(ModelPart* part, const wxColour& colour, bool overlay) = 0;
    virtual void SetCurrentPart(ModelPart* part) = 0;
    // Gives the part's region the image folder + fileName as its texture, or
    // as its shape with shape set; false when the image does not load.
    virtual bool LoadTexture(const wxString& folder, const wxString& fileName, ModelPart* part, bool shape) = 0;
    // Takes the part's region texture (or shape) away again, as it was before
    // the region had one; with dropMaterial the region's material, made for
    // that first texture, goes as well and the region has none.
    virtual void UnloadTexture(ModelPart* part, bool shape, bool dropMaterial) = 0;
};
