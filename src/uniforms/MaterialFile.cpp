#include "uniforms/MaterialFile.h"

#include "foundation/DebugTextStream.h"
#include "foundation/Misc.h"
#include "uniforms/ModelPart.h"
#include "uniforms/UniformRegion.h"

#include <cal3d/corematerial.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fstream>
#include <sstream>

namespace {

std::string prv_Colour(const CalCoreMaterial::Color& colour) {
    std::ostringstream text;
    text << int(colour.red) << ' ' << int(colour.green) << ' ' << int(colour.blue) << ' ' << int(colour.alpha);
    return text.str();
}

}  // namespace

wxString MaterialFile::MapFileName(const wxString& partName, const std::string& currentMapFile, int map) {
    // Only the extension of the current map is kept: the image always lands in the asset folder itself.
    const wxFileName current(wxString::FromUTF8(currentMapFile));
    wxFileName target(wxString(), partName + (map == 1 ? "Alpha" : ""), current.GetExt());
    return target.GetFullName();
}

bool MaterialFile::Save(const ModelPart& part, const std::string& folder, const std::string& fileName,
                        CalCoreMaterial* material, const UniformRegion& region) {
    if (material == nullptr) {
        wxLogError("MaterialFile::Save material is NULL");
        return false;
    }
    const std::string path = folder + fileName;
    std::ofstream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file) {
        wxLogError("MaterialFile::Save cannot write the material file '%s'", wxString::FromUTF8(path));
        return false;
    }
    const int mapCount = material->getMapCount();
    file << "<MATERIAL VERSION=\"1000\" NUMMAPS=\"" << mapCount << "\">\n";
    file << " <AMBIENT>" << prv_Colour(material->getAmbientColor()) << "</AMBIENT>\n";
    file << " <DIFFUSE>" << prv_Colour(material->getDiffuseColor()) << "</DIFFUSE>\n";
    file << " <SPECULAR>" << prv_Colour(material->getSpecularColor()) << "</SPECULAR>\n";
    file << " <SHININESS>" << material->getShininess() << "</SHININESS>\n";
    const wxString targetFolder = wxString::FromUTF8(folder);
    wxString& debug = GetDebugTextStream();
    for (int i = 0; i < mapCount; ++i) {
        const wxFileName& source = i == 0 ? region.GetTextureFile() : region.GetShapeFile();
        const wxString name = MapFileName(part._name, material->getMapFilename(i), i);
        const wxFileName target(targetFolder, name);
        file << " <MAP>" << name.utf8_string() << "</MAP>\n";
        debug << "fileName1: --" << source.GetFullPath() << "--\n";
        debug << "fileName2: --" << target.GetFullPath() << "--\n\n";
        if (!source.SameAs(target) && !cdz::misc::CopyFile(source.GetFullPath(), target.GetFullPath())) {
            debug << "The file \"" << source.GetFullPath() << "\" could not be copied\n";
        }
    }
    file << "</MATERIAL>\n";
    file.close();
    if (!file) {
        wxLogError("MaterialFile::Save cannot write the material file '%s'", wxString::FromUTF8(path));
        return false;
    }
    return true;
}
