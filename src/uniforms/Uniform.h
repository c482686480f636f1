#pragma once

#include "uniforms/UniformRegion.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <map>
#include <vector>

class wxXmlDocument;
class wxXmlNode;

// The dress of a body model: one Cal3D material per region (a region id is the
// Id of a model part: below 4000 the upper-body core model, from 4000 the lower
// body), the accessory meshes it wears, a logo and a preview image. Its files
// lie in an asset folder beside its .uni file (_path + _directory).
class Uniform {
public:
    Uniform() = default;

    const wxString& GetName() const { return _name; }
    void SetName(const wxString& name) { _name = name; }
    wxString GetCreator() const { return _creator; }
    void SetCreator(const wxString& creator) { _creator = creator; }
    wxString GetDirectory() const { return _directory; }
    void SetDirectory(const wxString& directory) { _directory = directory; }
    wxString GetPath() const { return _path; }
    void SetPath(const wxString& path) { _path = path; }
    void SetFileName(const wxString& fileName) { _fileName = fileName; }
    wxString GetFileNameText() const { return _fileName; }
    int GetId() const { return _id; }
    void SetId(int id) { _id = id; }
    bool IsEditable() const { return _editable; }
    void SetEditable(bool editable) { _editable = editable; }
    wxString GetLogo() const { return _logo; }
    void SetLogo(const wxString& logo) { _logo = logo; }
    wxString GetPreview() const { return _preview; }
    void SetPreview(const wxString& preview) { _preview = preview; }

    std::vector<wxString>& GetAccessories() { return _accessories; }
    const std::vector<wxString>& GetAccessories() const { return _accessories; }
    // A name already listed is listed again.
    void AddAccessory(const wxString& mesh) { _accessories.push_back(mesh); }

    std::map<int, UniformRegion>& GetRegions() { return _regions; }
    const std::map<int, UniformRegion>& GetRegions() const { return _regions; }

    // The .uni file: _path + _fileName.
    wxFileName GetFileName() const;
    // The asset folder, with a trailing separator.
    wxString GetAssetFolder() const { return _path + _directory; }

    // The region's record; an empty one is made first when the id has none.
    UniformRegion& GetRegion(int regionId);
    // -1 (and no record made) when the id has no record.
    int GetRegionMaterialId(int regionId) const;
    bool HasMaterial(int regionId) const;
    // Makes a record when the id has none (an empty record counts as default).
    bool IsDefaultMaterial(int regionId);
    // The smallest region id whose material file is name; -1 when none.
    int FindRegionByMaterialName(const wxString& name) const;
    void SetRegionMaterial(int regionId, const wxString& name, int materialId, bool isDefault);
    void SetRegion(int regionId, const UniformRegion& region);

    // Every field, the regions replacing the present ones.
    Uniform& CopyFrom(const Uniform& other);
    // The seven texts only; the flag, id, accessories and regions stay.
    void CopyTexts(const Uniform& other);

    // Writes the .uniform archive of this uniform (see UniformArchive). A file the
    // uniform names that does not exist is left out with a log line; one that exists
    // and cannot be read keeps the archive from its place: false, with error saying why.
    bool ExportUniform(const wxFileName& archive, const wxString& modelName, wxString& error) const;

    // Reads the map file names of a material document into the region: the
    // first map is the texture, the second the shape. False when the root is
    // not a MATERIAL element.
    bool ParseXmlDocumentMaterial(const wxXmlDocument& document, UniformRegion& region) const;
    void ParseMaterialMaps(const wxXmlNode* node, UniformRegion& region, int mapCount) const;

private:
    bool _editable = true;
    wxString _name;
    wxString _creator;
    wxString _directory;
    wxString _path;
    wxString _fileName;
    int _id = -1;
    std::vector<wxString> _accessories;
    std::map<int, UniformRegion> _regions;
    wxString _logo;
    wxString _preview;
};
