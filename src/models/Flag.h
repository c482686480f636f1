#pragma once

#include "models/EquipmentItem.h"

#include <cal3d/corematerial.h>

#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/tracker.h>

class CalCoreModel;
class ModelGroup;
class wxXmlDocument;
class wxXmlNode;

// A named look of the flag the female model carries: the cloth's texture, a
// shape whose red channel cuts the cloth's outline, the flag colour and its
// opacity, whether the colour tints the texture, the texture's scale, the pole
// colour and a banner for the flag editor. On the model it is two core
// materials (flag and pole) in the female upper-body core model; on disk a
// .flag file (a zip archive) in the user's Flags folder.
class Flag : public wxTrackable, public EquipmentItem {
public:
    enum MaterialKind { kFlagMaterial = 0, kPoleMaterial = 1 };

    Flag();
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

    void Reset();
    wxColour GetFlagColour() const { return _flagColour; }
    void SetFlagColour(const wxColour& colour) { _flagColour = colour; }
    wxColour GetPoleColour() const { return _poleColour; }
    void SetPoleColour(const wxColour& colour) { _poleColour = colour; }
    unsigned char GetFlagAlpha() const { return _flagAlpha; }
    void SetFlagAlpha(unsigned char alpha) { _flagAlpha = alpha; }
    bool IsColourOverlay() const { return _colourOverlay; }
    void SetColourOverlay(bool overlay) { _colourOverlay = overlay; }
    void GetScale(float& x, float& y) const {
        x = _scaleX;
        y = _scaleY;
    }
    int GetFlagMaterialId() const { return _flagMaterialId; }
    int GetPoleMaterialId() const { return _poleMaterialId; }
    CalCoreMaterialPtr GetFlagMaterial() const { return _flagMaterial; }
    CalCoreMaterialPtr GetPoleMaterial() const { return _poleMaterial; }
    int GetTextureId() const { return _textureId; }
    wxImage GetTexture() const { return _texture; }
    wxImage GetShape() const { return _shape; }

    bool LoadProfile(const wxFileName& fileName);
    bool LoadFlag(const wxFileName& fileName, bool forEditing);
    bool LoadFlag();
    bool LoadPoleMaterial();
    bool ParseXmlDocumentFlag(const wxXmlDocument& document);
    void ReadXmlNodeFlag(wxXmlNode* node);
    bool ParseXmlDocumentMaterial(const wxXmlDocument& document, int kind, CalCoreMaterialPtr material);
    void ReadXmlNodeMaterial(wxXmlNode* node, int kind, CalCoreMaterialPtr material);
    void ParseColourString(const wxString& colour, const wxString& label, int kind, CalCoreMaterialPtr material);
    wxXmlDocument GetXmlDocumentFlag() const;
    wxXmlDocument GetXmlDocumentMaterial(int kind) const;
    wxString GetColourString(int kind) const;
    static wxXmlNode* CreateXmlTextElement(const wxString& name, const wxString& text);
    static int CreateGLTexture(const wxImage& image, int textureName);
    static int CreateGLTextureAlpha(const wxImage& image, int textureName);

    void SetScale(float x, float y);
    void SetScaleX(float x) { SetScale(x, _scaleY); }
    void SetScaleY(float y) { SetScale(_scaleX, y); }
    void SetTexture(const wxImage& image);
    void SetShape(const wxImage& image);
    bool LoadTexture(const wxFileName& fileName);
    bool LoadShape(const wxFileName& fileName);
    void ClearTexture();
    bool SaveFlag();
    bool WriteFlagFile(const wxFileName& fileName);
    bool Unload();
    static void UnloadCoreMaterial(CalCoreModel* coreModel, int materialId, CalCoreMaterialPtr material);

    // The group of the female model, whose upper-body core model holds the flags' materials.
    static ModelGroup* FindFemaleGroup();
    // The texture as the cloth shows it: scaled, on a 512 by 512 canvas from the top-left corner.
    static wxImage PlaceTexture(const wxImage& texture, float scaleX, float scaleY, wxImageResizeQuality quality);

private:
    int _flagMaterialId = -1;
    int _poleMaterialId = -1;
    CalCoreMaterialPtr _flagMaterial;
    CalCoreMaterialPtr _poleMaterial;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    wxColour _flagColour{255, 255, 255, 255};
    wxColour _poleColour{255, 255, 255, 255};
    bool _colourOverlay = false;
    unsigned char _flagAlpha = 255;
    wxImage _texture;
    wxImage _shape;
    int _textureId = -1;
};
