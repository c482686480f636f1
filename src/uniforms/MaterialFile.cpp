/*
 * Turns the Cal3D material of one model part into XML and gathers the images that go with it.
 * MapFileName settles what an image is called; Save uses those names both in the XML and as copy
 * targets, so the two agree. Save writes nothing straight to the asset folder: it stages its work
 * in the caller's file set, and the caller commits it.
 */
#include "uniforms/MaterialFile.h"

#include "archive/FileSetTransaction.h"
#include "foundation/DebugTextStream.h"
#include "foundation/Misc.h"
#include "uniforms/ModelPart.h"
#include "uniforms/UniformRegion.h"

#include <cal3d/corematerial.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

// The channels are bytes, and a stream would print them as characters; the casts give numbers,
// such as "255 128 0 255".
std::string prv_Colour(const CalCoreMaterial::Color& colour) {
    std::ostringstream text;
    text << int(colour.red) << ' ' << int(colour.green) << ' ' << int(colour.blue) << ' ' << int(colour.alpha);
    return text.str();
}

}  // namespace

// With part "Shirt" and current map "old/red.png", map 0 becomes "Shirt.png" and map 1
// "ShirtAlpha.png".
wxString MaterialFile::MapFileName(const wxString& partName, const std::string& currentMapFile, int map) {
    // Only the extension of the current map is kept: the image always lands in the asset folder itself.
    const wxFileName current(wxString::FromUTF8(currentMapFile));
    wxFileName target(wxString(), partName + (map == 1 ? "Alpha" : ""), current.GetExt());
    return target.GetFullName();
}

bool MaterialFile::Save(const ModelPart& part, const std::string& folder, const std::string& fileName,
                        CalCoreMaterial* material, const UniformRegion& region, cdz::files::FileSetTransaction& set) {
    if (material == nullptr) {
        wxLogError("MaterialFile::Save material is NULL");
        return false;
    }
    const std::string path = folder + fileName;
    const int mapCount = material->getMapCount();
    const wxString targetFolder = wxString::FromUTF8(folder);
    std::vector<wxString> mapNames;
    for (int i = 0; i < mapCount; ++i) {
        mapNames.push_back(MapFileName(part._name, material->getMapFilename(i), i));
    }
    wxString error;
    const bool written = set.StageWrite(
        wxString::FromUTF8(path),
        [&](std::ostream& file) {
            file << "<MATERIAL VERSION=\"1000\" NUMMAPS=\"" << mapCount << "\">\n";
            file << " <AMBIENT>" << prv_Colour(material->getAmbientColor()) << "</AMBIENT>\n";
            file << " <DIFFUSE>" << prv_Colour(material->getDiffuseColor()) << "</DIFFUSE>\n";
            file << " <SPECULAR>" << prv_Colour(material->getSpecularColor()) << "</SPECULAR>\n";
            file << " <SHININESS>" << material->getShininess() << "</SHININESS>\n";
            for (const wxString& name : mapNames) {
                file << " <MAP>" << name.utf8_string() << "</MAP>\n";
            }
            file << "</MATERIAL>\n";
        },
        error);
    if (!written) {
        wxLogError("MaterialFile::Save cannot write the material file '%s': %s", wxString::FromUTF8(path), error);
        return false;
    }
    wxString& debug = GetDebugTextStream();
    for (int i = 0; i < mapCount; ++i) {
        // Map 0 comes from the region's texture, later ones from its shape.
        const wxFileName& source = i == 0 ? region.GetTextureFile() : region.GetShapeFile();
        const wxFileName target(targetFolder, mapNames[static_cast<size_t>(i)]);
        debug << "fileName1: --" << source.GetFullPath() << "--\n";
        debug << "fileName2: --" << target.GetFullPath() << "--\n\n";
        // An image already in place is kept as it is; a copy is put in place with the rest of the uniform.
        std::error_code same;
        // SameAs compares paths; equivalent also catches two paths to one file, such as a link.
        // With the error code it does not throw when the target is not there yet but gives false,
        // and the copy goes ahead.
        if (source.SameAs(target) ||
            std::filesystem::equivalent(source.GetFullPath().fn_str().data(), target.GetFullPath().fn_str().data(),
                                        same)) {
            continue;
        }
        // The result stays true after a failed copy, so the caller can still commit the XML that
        // names this image.
        if (!set.StageCopy(source.GetFullPath(), target.GetFullPath(), error)) {
            debug << "The file \"" << source.GetFullPath() << "\" could not be copied\n";
        }
    }
    return true;
}
