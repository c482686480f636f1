#pragma once

#include <cal3d/corematerial.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include <string>

class CalCoreModel;
class ModelGroup;
class wxInputStream;
class wxXmlNode;
class wxZipOutputStream;

// One drum of a drum set ("Snare", "Tenor", "Bass" or "Cymbals"): its Cal3D core
// material in the male model's upper-body core model, the GL textures of that
// material's maps (held as heap ints in the maps' user data) and, while the set
// is edited, its texture image. Stored as a zip of its own inside the drum set.
class Drum {
public:
    explicit Drum(const wxString& type);
    ~Drum() = default;
    Drum(const Drum&) = delete;
    Drum& operator=(const Drum&) = delete;

    const wxString& GetType() const { return _type; }
    bool IsType(const wxString& type) const { return _type == type; }
    int GetMaterialId() const { return _materialId; }
    CalCoreMaterialPtr GetCoreMaterial() const { return _material; }
    int GetMapCount() const { return _mapCount; }
    wxImage GetTexture() const { return _texture; }
    void Reset();

    // What a drum's own archive holds, read whole and checked before any drum takes it.
    struct Contents {
        wxXmlDocument material;
        wxImage texture;  // not valid when the drum has none
    };
    // False, with the reason logged, for an archive that is damaged (cut short, garbled, not a
    // zip), holds no material, or holds a material or a texture that does not read.
    static bool ReadContents(const std::string& archive, const wxString& type, Contents& contents);
    // The drum takes checked contents as its material and texture.
    void UseContents(const Contents& contents, bool forEditing);
    // Reads the drum's archive from the stream; a damaged one leaves the drum as it was.
    bool LoadDrum(wxInputStream& stream, bool forEditing);
    bool LoadTexture(const wxImage& image, bool forEditing);
    bool LoadTexture(const wxFileName& fileName);
    bool LoadTextureAlpha(const wxFileName& fileName);
    void SetTexture(const wxImage& image);
    // The picture as the drum's map lays it out: the shell wraps the upper three
    // quarters, the hardware (heads, hoops, sticks) takes the cells of the strip
    // below. The cymbals' plates show the picture as it is.
    wxImage MapImage(const wxImage& picture) const;
    static int CreateGLTexture(const wxImage& image, int textureName);
    static int CreateGLTextureAlpha(const wxImage& image, int textureName);
    bool Unload();
    static void UnloadCoreMaterial(CalCoreModel* coreModel, int materialId, CalCoreMaterialPtr material);

    bool WriteToZip(wxZipOutputStream& zip);
    bool WriteDrumContents(wxZipOutputStream& zip);
    bool WriteTexture(wxZipOutputStream& zip);

    // The material document (Drum.xrf).
    bool ParseXmlDocumentMaterial(const wxXmlDocument& document, CalCoreMaterialPtr material);
    void ReadXmlNodeMaterial(wxXmlNode* node, CalCoreMaterialPtr material);
    void ParseColourString(const wxString& colour, const wxString& label, CalCoreMaterialPtr material);
    wxXmlDocument GetXmlDocumentMaterial() const;
    wxString GetColourString(const wxString& label) const;
    static wxXmlNode* CreateXmlTextElement(const wxString& name, const wxString& text);

    // The group of the male model, whose upper-body core model holds the drums' materials.
    static ModelGroup* FindMaleGroup();

private:
    wxString _type;
    int _materialId = -1;
    CalCoreMaterialPtr _material;
    int _mapCount = 0;
    wxImage _texture;
    int _textureName = -1;
};
