/*
 * Keeps a uniform's regions in a map by region id and fills their image files from Cal3D material
 * XML. GetRegion adds a record for an unknown id, and the region setters and IsDefaultMaterial go
 * through it; the const lookups search the map and leave it alone. ParseXmlDocumentMaterial checks
 * the root and reads the map count, then ParseMaterialMaps walks the elements and stores the
 * paths, which need the uniform's path and directory to be set beforehand.
 */
#include "uniforms/Uniform.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

wxFileName Uniform::GetFileName() const { return wxFileName(_path, _fileName); }

UniformRegion& Uniform::GetRegion(int regionId) { return _regions[regionId]; }

int Uniform::GetRegionMaterialId(int regionId) const {
    const auto it = _regions.find(regionId);
    return it == _regions.end() ? -1 : it->second.GetMaterialId();
}

bool Uniform::HasMaterial(int regionId) const { return GetRegionMaterialId(regionId) != -1; }

bool Uniform::IsDefaultMaterial(int regionId) {
    const UniformRegion& region = GetRegion(regionId);
    return region.GetMaterialId() == region.GetDefaultMaterialId();
}

int Uniform::FindRegionByMaterialName(const wxString& name) const {
    for (const auto& [id, region] : _regions) {
        if (region.GetMaterialName() == name) {
            return id;
        }
    }
    return -1;
}

void Uniform::SetRegionMaterial(int regionId, const wxString& name, int materialId, bool isDefault) {
    GetRegion(regionId).SetMaterial(name, materialId, isDefault);
}

void Uniform::SetRegion(int regionId, const UniformRegion& region) { GetRegion(regionId) = region; }

Uniform& Uniform::CopyFrom(const Uniform& other) {
    if (this != &other) {
        _editable = other._editable;
        CopyTexts(other);
        _id = other._id;
        _accessories = other._accessories;
        _regions = other._regions;
    }
    return *this;
}

void Uniform::CopyTexts(const Uniform& other) {
    _name = other._name;
    _creator = other._creator;
    _directory = other._directory;
    _path = other._path;
    _fileName = other._fileName;
    _logo = other._logo;
    _preview = other._preview;
}

bool Uniform::ParseXmlDocumentMaterial(const wxXmlDocument& document, UniformRegion& region) const {
    const wxXmlNode* root = document.GetRoot();
    if (root == nullptr || root->GetName() != "MATERIAL") {
        return false;
    }
    // Stays 0 when NUMMAPS is absent or outside 0 to 64; the walk then sets no file, yet the
    // document still counts as a material.
    int mapCount = 0;
    for (const wxXmlAttribute* attribute = root->GetAttributes(); attribute != nullptr;
         attribute = attribute->GetNext()) {
        if (attribute->GetName() != "NUMMAPS") {
            continue;
        }
        long value = 0;
        if (attribute->GetValue().ToLong(&value) && value >= 0 && value <= 64) {
            mapCount = static_cast<int>(value);
        } else {
            wxLogError("Uniform::ParseXmlDocumentMaterial - NUMMAPS attribute is not a valid number");
        }
    }
    ParseMaterialMaps(root->GetChildren(), region, mapCount);
    return true;
}

// With two maps, i = 0 stores the texture and steps to the next sibling, and i = 1 stores that one
// as the shape. With one map there is no step, as the outer loop moves on by itself.
void Uniform::ParseMaterialMaps(const wxXmlNode* node, UniformRegion& region, int mapCount) const {
    const wxString folder = GetAssetFolder();
    for (; node != nullptr; node = node->GetNext()) {
        if (node->GetName() == "MAP") {
            // The maps are consecutive MAP elements: the first the texture, the rest the shape.
            for (int i = 0; i < mapCount && node != nullptr; ++i) {
                const wxFileName file(folder + node->GetNodeContent());
                if (i == 0) {
                    region.SetTextureFile(file);
                    if (mapCount > 1) {
                        node = node->GetNext();
                    }
                } else {
                    region.SetShapeFile(file);
                }
            }
            // The step to a sibling can run off the end; the outer loop would then call GetNext on
            // null.
            if (node == nullptr) {
                return;
            }
        } else if (node->GetChildren() != nullptr && node->GetChildren()->GetChildren() != nullptr) {
            // Goes down only into elements that have grandchildren: an AMBIENT element holds just
            // a text node and is passed over.
            ParseMaterialMaps(node->GetChildren(), region, mapCount);
        }
    }
}
