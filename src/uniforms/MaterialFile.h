#pragma once

#include <string>

#include <wx/string.h>

class CalCoreMaterial;
class UniformRegion;
struct ModelPart;
namespace cdz::files {
class FileSetTransaction;
}

// The Cal3D material of one dressed region in XML form ("<part>_material.xrf"),
// written beside the images it names: map 0 is the region's texture, saved as
// the part's name, map 1 its shape, saved as the part's name + "Alpha"; the
// extensions are those of the material's current maps.
class MaterialFile {
public:
    // Stages folder + fileName (folder with a trailing separator) and copies of
    // the region's images under the map names in the uniform's file set. False
    // (and logged) when there is no material or the file cannot be written; a
    // failed image copy is only noted.
    static bool Save(const ModelPart& part, const std::string& folder, const std::string& fileName,
                     CalCoreMaterial* material, const UniformRegion& region, cdz::files::FileSetTransaction& set);
    // The file name map i of the part's material is saved under.
    static wxString MapFileName(const wxString& partName, const std::string& currentMapFile, int map);
};
