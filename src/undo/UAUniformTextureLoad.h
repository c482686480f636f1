#pragma once

#include "undo/UndoAction.h"

#include <wx/string.h>

class UniformEditorTarget;
struct ModelPart;

// A region's texture (or, with shape, its shape image) replaced in the uniform
// editor: A is the image the next HandleUndo loads (its folder with a trailing
// separator and its full file name), B the other one. An empty file name is the
// region without that image (its first texture or shape undone): the image is
// taken away, and with hadNoMaterial the material made for it as well.
class UAUniformTextureLoad : public UndoAction {
public:
    UAUniformTextureLoad(UniformEditorTarget* panel, ModelPart* part, const wxString& folderA, const wxString& folderB,
                         const wxString& fileA, const wxString& fileB, bool shape, bool hadNoMaterial = false)
        : _panel(panel), _part(part), _folderA(folderA), _fileA(fileA), _folderB(folderB), _fileB(fileB),
          _shape(shape), _hadNoMaterial(hadNoMaterial) {}

    void HandleUndo() override;

private:
    UniformEditorTarget* _panel;
    ModelPart* _part;
    wxString _folderA;
    wxString _fileA;
    wxString _folderB;
    wxString _fileB;
    bool _shape;
    bool _hadNoMaterial;
};
