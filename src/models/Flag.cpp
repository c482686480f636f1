/*
 * Loads, edits, draws and saves a flag: its cloth and pole materials, the scaled texture and the
 * shape that serves as its alpha. LoadFlag checks the archive's members first, then reads the
 * profile and materials, makes the OpenGL textures and adds the cloth material to the female core
 * model. The setters change the kept pictures and swap the textures hung on the material, where
 * map 0 is the colour and map 1 the alpha. Saving builds the XML from the fields, and Unload frees
 * the textures and materials before Reset forgets them.
 */
#include "models/Flag.h"

#include "archive/RegularFile.h"
#include "foundation/Misc.h"
#include "models/Drum.h"
#include "models/CalCoreModelLoader.h"
#include "models/CallyModel.h"
#include "models/DrumFlagArchive.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "foundation/PerformerModels.h"
#include "view/GUI.h"

#include <cal3d/cal3d.h>

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <GL/gl.h>

#include <algorithm>
#include <map>
#include <string>
#include <optional>

namespace {
// The largest side a scaled texture is drawn at before its 512 by 512 corner is
// kept: a file's absurd scale must not ask for a picture beyond memory.
constexpr int kMaxScaledSide = 8192;

// Takes the texture off the map before deleting it, so the material does not keep a dead name; a
// map without one is left alone. OpenGL may give a deleted name to a later texture, which is why
// CallyModel is told as well. The tag only marks the log line with the place of the call.
void FlagFreeMapTexture(CalCoreMaterial* material, int map, int logTag) {
    const std::optional<unsigned int> texture = CalCoreModelLoader::TakeMapTexture(material, map);
    if (!texture) {
        return;
    }
    wxLogDebug("glDeleteTextures%d %d", logTag, static_cast<int>(*texture));
    const GLuint name = *texture;
    glDeleteTextures(1, &name);
    CallyModel::ForgetTexture(name);
}

void FlagStoreMapTexture(CalCoreMaterial* material, int map, int textureName) {
    CalCoreModelLoader::HangMapTexture(material, map, static_cast<unsigned int>(textureName));
}
}  // namespace

Flag::Flag() = default;

// Only forgets ids and pointers and frees no OpenGL texture or core material; Unload does that
// first. The name, creator, file name, shape and banner stay.
void Flag::Reset() {
    _flagMaterialId = -1;
    _poleMaterialId = -1;
    _textureId = -1;
    _flagMaterial = nullptr;
    _poleMaterial = nullptr;
    _scaleX = 1.0f;
    _scaleY = 1.0f;
    _flagColour = wxColour(255, 255, 255, 255);
    _poleColour = wxColour(255, 255, 255, 255);
    _colourOverlay = false;
    _flagAlpha = 255;
    prv_ResetState();
}

// Null means that there is no model to work on, and callers carry on without one. The test for the
// GUI comes first so that ModelControl is not asked for when there is none.
ModelGroup* Flag::FindFemaleGroup() {
    if (!Gui::HasInstance()) {
        return nullptr;
    }
    return ModelControl::Instance()->GetModelGroup(PerformerModels::kFemaleModelName);
}

bool Flag::LoadProfile(const wxFileName& fileName) {
    wxXmlDocument document;
    const cdz::misc::EquipmentProfile read = cdz::misc::ReadEquipmentProfile(fileName, "Flag.flg", document);
    if (read == cdz::misc::EquipmentProfile::NotOpened) {
        return false;
    }
    if (read == cdz::misc::EquipmentProfile::Parsed) {
        ParseXmlDocumentFlag(document);
    } else if (read == cdz::misc::EquipmentProfile::NotXml) {
        wxLogError("Flag::LoadProfile Flag.flg of '%s' is not well-formed XML.", fileName.GetFullName());
    }
    // As with drum sets, a missing or malformed profile still returns true, and only
    // IsProfileRead() shows that nothing was parsed.
    const bool result = read != cdz::misc::EquipmentProfile::Unreadable;
    if (result) {
        _fileName = fileName;
    }
    return result;
}

bool Flag::LoadFlag(const wxFileName& fileName, bool forEditing) {
    if (!cdz::misc::OpenEquipmentArchive(fileName)) {
        return false;
    }
    // Every member is read and checked before the flag takes one: a damaged file, or one
    // without the looks every flag has, is refused whole and leaves the flag and the model
    // as they were.
    wxFFileInputStream file(cdz::files::RegularFile(std::string(fileName.GetFullPath().fn_str())).ReleaseStream());
    wxZipInputStream zip(file);
    std::map<wxString, std::string> members;
    while (std::unique_ptr<wxZipEntry> entry = cdz::misc::NextEquipmentEntry(zip)) {
        const wxString name = entry->GetName();
        if (name != "Flag.flg" && name != "Flag.xrf" && name != "Pole.xrf" && name != "Texture.png" &&
            name != "Shape.png" && name != "Alpha.png" && name != "Banner.png") {
            continue;
        }
        std::string content;
        if (!cdz::misc::ReadEquipmentEntry(zip, *entry, content)) {
            wxLogError("Cannot read archive entry '%s'.", name);
            return false;
        }
        // If a name occurs twice in the archive, the later entry replaces the earlier one.
        members[name] = std::move(content);
    }
    // Absence is accepted unless the member is needed, but a member that is there has to parse and
    // carry the expected root. An optional one that is absent leaves its document without a root,
    // which is tested before the pole is read.
    auto document = [&](const wxString& name, const wxString& root, bool needed, wxXmlDocument& read) {
        const auto found = members.find(name);
        if (found == members.end()) {
            return !needed;
        }
        if (!cdz::misc::ParseEquipmentXml(found->second, read) || read.GetRoot()->GetName() != root) {
            wxLogError("Flag::LoadFlag %s of '%s' is not well-formed XML.", name, fileName.GetFullName());
            return false;
        }
        return true;
    };
    // An absent picture passes and stays invalid, so the caller decides which ones are required;
    // one that is present but does not decode fails.
    auto image = [&](const wxString& name, wxImage& read) {
        const auto found = members.find(name);
        if (found != members.end()) {
            read = cdz::misc::DecodeEquipmentPng(found->second);
        }
        return found == members.end() || read.IsOk();
    };
    wxXmlDocument profile;
    if (!document("Flag.flg", "FLAG", true, profile)) {
        // An archive without its flag profile (or with none readable) is not a flag.
        wxLogError("Flag::LoadFlag '%s' holds no flag profile.", fileName.GetFullName());
        return false;
    }
    wxXmlDocument cloth;
    wxXmlDocument pole;
    wxImage texture;
    wxImage shape;
    wxImage alpha;
    wxImage banner;
    // The cloth material, the texture and one of Shape.png and Alpha.png are required. Texture.png
    // with Alpha.png is enough, Texture.png alone is refused. The pole and the banner may be
    // absent but not damaged.
    if (!document("Flag.xrf", "MATERIAL", true, cloth) || !document("Pole.xrf", "MATERIAL", false, pole) ||
        !image("Texture.png", texture) || !image("Shape.png", shape) || !image("Alpha.png", alpha) ||
        !image("Banner.png", banner) || !texture.IsOk() || (!shape.IsOk() && !alpha.IsOk())) {
        wxLogError("Flag::LoadFlag '%s' is damaged: its looks do not read.", fileName.GetFullName());
        return false;
    }
    // Alpha.png only stands in when there is no Shape.png. From here on it is the shape, and a
    // later save writes it as Shape.png.
    if (!shape.IsOk()) {
        shape = alpha;
    }

    if (!LoadPoleMaterial() && !_poleMaterial) {
        // Without the model the pole's colours are still read, into a material of their own.
        _poleMaterial = cdz::misc::NewEquipmentMaterial();
    }
    // The cloth gets a new material, so the one the flag holds is not changed while the XML is
    // read.
    CalCoreMaterialPtr flagMaterial = cdz::misc::NewEquipmentMaterial();
    // The profile comes before the pictures because it sets the scales that PlaceTexture uses
    // below.
    ParseXmlDocumentFlag(profile);
    ParseXmlDocumentMaterial(cloth, kFlagMaterial, flagMaterial);
    if (pole.GetRoot() != nullptr) {
        ParseXmlDocumentMaterial(pole, kPoleMaterial, _poleMaterial);
    }
    // The full pictures are kept only for editing. Without them SetScale stores its numbers but
    // redraws nothing, and the flag cannot be saved. The copies have pixels of their own, not
    // shared with the decoded images.
    if (forEditing) {
        _texture = texture.Copy();
        _shape = shape.Copy();
        if (banner.IsOk()) {
            _banner = banner;
        }
    }
    const wxImage placed = PlaceTexture(texture, _scaleX, _scaleY, wxIMAGE_QUALITY_HIGH);
    wxLogStatus("Loaded image Size: (%d, %d)", placed.GetWidth(), placed.GetHeight());
    _textureId = CreateGLTexture(placed, -1);
    // The textures are hung after the XML is read, because reading MAP replaces both maps with
    // entries that carry no texture.
    FlagStoreMapTexture(flagMaterial.get(), 0, _textureId);
    FlagStoreMapTexture(flagMaterial.get(), 1, CreateGLTextureAlpha(shape, -1));
    wxLogStatus("Loaded shape image Size: (%d, %d)", shape.GetWidth(), shape.GetHeight());

    ModelGroup* group = FindFemaleGroup();
    CalCoreModel* core = group != nullptr ? group->GetCoreModelTop() : nullptr;
    // The material is kept even without the model, so that the flag can still be saved.
    _flagMaterial = flagMaterial;
    // Without the model the call still returns true but the flag does not count as loaded, so the
    // catalog gives null for it and tries again on its next use. The file name is also left as it
    // was.
    if (core != nullptr) {
        _flagMaterialId = core->addCoreMaterial(flagMaterial.get());
        _fileName = fileName;
        _loaded = true;
    } else {
        _loaded = false;
    }
    if (forEditing && !_banner.IsOk()) {
        LoadBanner(wxFileName("bitmaps/Equipment/Banner.jpg"));
    }
    return true;
}

// The catalog's way to load a listed flag: it reads the file remembered from the profile, without
// keeping the pictures for editing.
bool Flag::LoadFlag() {
    if (!_fileName.FileExists()) {
        return false;
    }
    return LoadFlag(_fileName, false);
}

bool Flag::LoadPoleMaterial() {
    ModelGroup* group = FindFemaleGroup();
    if (group == nullptr || group->GetCoreModelTop() == nullptr) {
        return false;
    }
    CalCoreModel* core = group->GetCoreModelTop();
    // The folder hangs on the current working directory and ends in a separator: from "/opt/app"
    // it is "/opt/app/bitmaps/Equipment/".
    const wxString folder =
        wxFileName::DirName(wxGetCwd() + "/bitmaps/Equipment").GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    _poleMaterialId = group->LoadMaterial(core, folder, "guardFlagPole_material.xrf");
    if (_poleMaterialId == -1) {
        return false;
    }
    // This is the core model's own material, not a copy, so reading Pole.xrf into it afterwards
    // changes the pole on the model.
    _poleMaterial = core->getCoreMaterial(_poleMaterialId);
    return true;
}

bool Flag::ParseXmlDocumentFlag(const wxXmlDocument& document) {
    wxXmlNode* root = document.GetRoot();
    if (root == nullptr || root->GetName() != "FLAG") {
        return false;
    }
    // Attributes other than NAME and CREATOR are ignored without a warning.
    for (wxXmlAttribute* attribute = root->GetAttributes(); attribute != nullptr; attribute = attribute->GetNext()) {
        prv_ReadNameAttribute(*attribute);
    }
    ReadXmlNodeFlag(root);
    _profileRead = true;
    return true;
}

// Visits the node and its following siblings, and goes down where the first child has a child of
// its own, which keeps it out of elements that hold only text. A scale that is not wholly a
// number, such as "1.5x", leaves the present value.
void Flag::ReadXmlNodeFlag(wxXmlNode* node) {
    for (; node != nullptr; node = node->GetNext()) {
        const wxString name = node->GetName();
        const wxString text = cdz::misc::EquipmentNodeText(node);
        double value = 0.0;
        if (name == "EDITABLE") {
            _editable = !(text == "0" || text == "false");
        } else if (name == "SCALEX") {
            if (cdz::misc::ParseWholeDouble(text, value)) {
                SetScaleX(static_cast<float>(value));
            }
        } else if (name == "SCALEY") {
            if (cdz::misc::ParseWholeDouble(text, value)) {
                SetScaleY(static_cast<float>(value));
            }
        } else if (name == "COLOUR_OVERLAY") {
            _colourOverlay = !(text == "0" || text == "false");
        } else if (node->GetChildren() != nullptr && node->GetChildren()->GetChildren() != nullptr) {
            ReadXmlNodeFlag(node->GetChildren());
        }
    }
}

// A null material is refused here, so the reading below can use the pointer without a test.
bool Flag::ParseXmlDocumentMaterial(const wxXmlDocument& document, int kind, CalCoreMaterialPtr material) {
    wxXmlNode* root = document.GetRoot();
    if (root == nullptr || root->GetName() != "MATERIAL" || !material) {
        return false;
    }
    ReadXmlNodeMaterial(root, kind, material);
    return true;
}

void Flag::ReadXmlNodeMaterial(wxXmlNode* node, int kind, CalCoreMaterialPtr material) {
    for (; node != nullptr; node = node->GetNext()) {
        const wxString name = node->GetName();
        const wxString text = cdz::misc::EquipmentNodeText(node);
        if (name == "AMBIENT" || name == "DIFFUSE" || name == "SPECULAR") {
            ParseColourString(text, name, kind, material);
        } else if (name == "SHININESS") {
            double value = 0.0;
            if (cdz::misc::ParseWholeDouble(text, value)) {
                material->setShininess(static_cast<float>(value));
            }
        } else if (name == "MAP") {
            // The element after MAP names the alpha map, whatever its name.
            material->reserve(2);
            // Takes two siblings at once: MAP with "Texture.png" followed by MAP_ALPHA with
            // "Shape.png" sets map 0 to the first name and map 1 to the second.
            wxXmlNode* alpha = node->GetNext();
            const wxString alphaName = cdz::misc::EquipmentNodeText(alpha);
            material->setMap(0, CalCoreMaterial::Map{std::string(text.mb_str(*wxConvCurrent)), nullptr});
            material->setMap(1, CalCoreMaterial::Map{std::string(alphaName.mb_str(*wxConvCurrent)), nullptr});
            // With no element after MAP the loop has to end here, since its step would call
            // GetNext on null.
            if (alpha == nullptr) {
                break;
            }
            // Steps over the alpha element, which would otherwise be looked at again as an element
            // of its own.
            node = alpha;
        } else if (node->GetChildren() != nullptr && node->GetChildren()->GetChildren() != nullptr) {
            ReadXmlNodeMaterial(node->GetChildren(), kind, material);
        }
    }
}

// Cuts three numbers off at the spaces and takes the fourth from what is left. "255 128 0 200"
// gives red 255, green 128, blue 0 and alpha 200; missing numbers become 0, so "255 128" gives
// 255, 128, 0 and alpha 0.
void Flag::ParseColourString(const wxString& colour, const wxString& label, int kind, CalCoreMaterialPtr material) {
    wxString rest = colour;
    long values[4];
    for (int k = 0; k < 3; ++k) {
        values[k] = cdz::misc::ParseLeadingLong(rest.BeforeFirst(' '));
        rest = rest.Contains(" ") ? rest.AfterFirst(' ') : wxString();
    }
    values[3] = cdz::misc::ParseLeadingLong(rest);
    // Only the low byte counts, so values out of range wrap and are not clamped: 300 becomes 44
    // and -1 becomes 255.
    const CalCoreMaterial::Color color{static_cast<unsigned char>(values[0] & 0xff),
                                       static_cast<unsigned char>(values[1] & 0xff),
                                       static_cast<unsigned char>(values[2] & 0xff),
                                       static_cast<unsigned char>(values[3] & 0xff)};
    if (label == "AMBIENT") {
        material->setAmbientColor(color);
    } else if (label == "DIFFUSE") {
        material->setDiffuseColor(color);
        // Only the diffuse colour is remembered in the flag. The cloth's alpha is kept apart in
        // _flagAlpha, while the pole's goes to the material alone and is saved as 255.
        if (kind == kFlagMaterial) {
            _flagColour = wxColour(color.red, color.green, color.blue, 255);
            _flagAlpha = color.alpha;
        } else {
            _poleColour = wxColour(color.red, color.green, color.blue, 255);
        }
    } else if (label == "SPECULAR") {
        material->setSpecularColor(color);
    }
}

wxXmlDocument Flag::GetXmlDocumentFlag() const {
    wxXmlDocument document = prv_NewProfileDocument("FLAG");
    wxXmlNode* root = document.GetRoot();
    root->AddChild(CreateXmlTextElement("SCALEX", wxString::Format("%f", _scaleX)));
    root->AddChild(CreateXmlTextElement("SCALEY", wxString::Format("%f", _scaleY)));
    root->AddChild(CreateXmlTextElement("COLOUR_OVERLAY", _colourOverlay ? "1" : "0"));
    return document;
}

// One colour is written for ambient, diffuse and specular, so a loaded file in which they differ
// is saved with its diffuse colour in all three. The shininess comes from the material, or is 0
// without one.
wxXmlDocument Flag::GetXmlDocumentMaterial(int kind) const {
    wxXmlDocument document;
    document.SetVersion("1");
    document.SetFileEncoding("UTF-8");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "MATERIAL");
    root->AddAttribute("VERSION", "1000");
    root->AddAttribute("NUMMAPS", kind == kFlagMaterial ? "2" : "1");
    document.SetRoot(root);
    const wxString colour = GetColourString(kind);
    root->AddChild(CreateXmlTextElement("AMBIENT", colour));
    root->AddChild(CreateXmlTextElement("DIFFUSE", colour));
    root->AddChild(CreateXmlTextElement("SPECULAR", colour));
    const CalCoreMaterialPtr material = kind == kFlagMaterial ? _flagMaterial : _poleMaterial;
    const float shininess = material ? material->getShininess() : 0.0f;
    root->AddChild(CreateXmlTextElement("SHININESS", wxString::Format("%f", shininess)));
    if (kind == kFlagMaterial) {
        root->AddChild(CreateXmlTextElement("MAP", "Texture.png"));
        root->AddChild(CreateXmlTextElement("MAP_ALPHA", "Shape.png"));
    }
    return document;
}

wxString Flag::GetColourString(int kind) const {
    if (kind == kFlagMaterial) {
        // With the overlay off the cloth is written white and its chosen colour is not saved. Red
        // with alpha 200 gives "255 0 0 200" with the overlay and "255 255 255 200" without it.
        const wxColour rgb = _colourOverlay ? _flagColour : wxColour(255, 255, 255);
        return wxString::Format("%d %d %d %d", rgb.Red(), rgb.Green(), rgb.Blue(), _flagAlpha);
    }
    return wxString::Format("%d %d %d %d", _poleColour.Red(), _poleColour.Green(), _poleColour.Blue(), 255);
}

wxXmlNode* Flag::CreateXmlTextElement(const wxString& name, const wxString& text) {
    return Drum::CreateXmlTextElement(name, text);
}

int Flag::CreateGLTexture(const wxImage& image, int textureName) { return Drum::CreateGLTexture(image, textureName); }

int Flag::CreateGLTextureAlpha(const wxImage& image, int textureName) {
    return Drum::CreateGLTextureAlpha(image, textureName);
}

// Scales the picture in units of 512 pixels and puts it at the top left of a 512 by 512 canvas. A
// scale of 0.5 fills a 256 pixel corner, 2.0 makes 1024 pixels of which the first 512 are kept,
// and 20 would ask for 10240 but is held at 8192. The lower bound of 1 matters for tiny scales:
// 0.001 comes to 0 pixels, a size that cannot be scaled to.
wxImage Flag::PlaceTexture(const wxImage& texture, float scaleX, float scaleY, wxImageResizeQuality quality) {
    const int width = std::clamp(static_cast<int>(static_cast<double>(scaleX) * 512.0), 1, kMaxScaledSide);
    const int height = std::clamp(static_cast<int>(static_cast<double>(scaleY) * 512.0), 1, kMaxScaledSide);
    wxImage placed = texture.Scale(width, height, quality);
    placed.Resize(wxSize(512, 512), wxPoint(0, 0));
    return placed;
}

// Zero and negative scales become 1. The numbers are stored even when the flag is not loaded or
// has no kept picture; only the redraw is left out then.
void Flag::SetScale(float x, float y) {
    _scaleX = x <= 0.0f ? 1.0f : x;
    _scaleY = y <= 0.0f ? 1.0f : y;
    if (!_loaded || !_texture.IsOk()) {
        return;
    }
    // Starts from the kept picture, not from the last scaled one, so repeated changes lose no
    // detail. Nearest-pixel scaling costs less than the high quality used on loading.
    _textureId = CreateGLTexture(PlaceTexture(_texture, _scaleX, _scaleY, wxIMAGE_QUALITY_NEAREST), -1);
    // Freeing comes before storing, because it takes whatever hangs on the map: the other way
    // round it would delete the new texture.
    FlagFreeMapTexture(_flagMaterial.get(), 0, 4);
    FlagStoreMapTexture(_flagMaterial.get(), 0, _textureId);
}

// A picture of any proportions is stretched to 512 by 512, and the scales return to 1 so that it
// just fills the canvas. SetScale also makes the new texture, if the flag is loaded.
void Flag::SetTexture(const wxImage& image) {
    _texture = image.Scale(512, 512, wxIMAGE_QUALITY_HIGH);
    SetScale(1.0f, 1.0f);
}

// The shape is kept as it is, without scaling. The texture is swapped whenever there is a
// material, even one kept without the model, whereas SetScale asks for a loaded flag.
void Flag::SetShape(const wxImage& image) {
    _shape = image;
    if (!_flagMaterial) {
        return;
    }
    FlagFreeMapTexture(_flagMaterial.get(), 1, 1);
    FlagStoreMapTexture(_flagMaterial.get(), 1, CreateGLTextureAlpha(_shape, -1));
}

void Flag::ClearTexture() {
    if (_texture.IsOk()) {
        // A copy of its own first: the image's data may be shared with a kept look (undo).
        _texture = _texture.Copy();
        unsigned char* data = _texture.GetData();
        // Three bytes for each pixel, so 512 by 512 takes 786432 bytes of 255, which is white. The
        // cast makes the product a size_t, so that large pictures do not overflow an int.
        std::fill(data, data + static_cast<size_t>(_texture.GetWidth()) * _texture.GetHeight() * 3, 255);
    }
    SetScale(1.0f, 1.0f);
}

// On failure the flag keeps its texture and scales, since nothing is set before the file has
// decoded.
bool Flag::LoadTexture(const wxFileName& fileName) {
    wxImage image;
    if (!cdz::misc::LoadEquipmentImageFile(fileName, image)) {
        return false;
    }
    SetTexture(image);
    return true;
}

bool Flag::LoadShape(const wxFileName& fileName) {
    wxImage image;
    if (!cdz::misc::LoadEquipmentImageFile(fileName, image)) {
        return false;
    }
    SetShape(image);
    return true;
}

// The flag's name becomes the file's name in the flags folder, and a file of that name is
// replaced.
bool Flag::SaveFlag() { return WriteFlagFile(wxFileName(cdz::misc::GetFlagsDir(true), _name + ".flag")); }

bool Flag::WriteFlagFile(const wxFileName& fileName) {
    return prv_WriteArchive(fileName, "Flag::WriteFlagFile", [this](wxZipOutputStream& zip) {
        bool result = true;
        const std::pair<const char*, wxXmlDocument> documents[] = {
            {"Flag.flg", GetXmlDocumentFlag()},
            {"Flag.xrf", GetXmlDocumentMaterial(kFlagMaterial)},
            {"Pole.xrf", GetXmlDocumentMaterial(kPoleMaterial)}};
        // A failure does not stop the loop: the other members are still tried, so the log can name
        // more than one missing picture. The false result then keeps prv_WriteArchive from
        // replacing the older file.
        for (const auto& [name, document] : documents) {
            if (!cdz::misc::PutEquipmentEntry(zip, name) || !cdz::misc::SaveEquipmentXml(document, zip)) {
                result = false;
            }
        }
        const std::pair<const char*, const wxImage*> images[] = {
            {"Texture.png", &_texture}, {"Shape.png", &_shape}, {"Banner.png", &_banner}};
        for (const auto& [name, image] : images) {
            // All three pictures are required. A flag that was loaded with forEditing false has no
            // kept texture and ends here, unless one was set since.
            if (!image->IsOk()) {
                wxLogError("Flag::WriteFlagFile the flag has no %s", name);
                result = false;
            } else if (!cdz::misc::PutEquipmentEntry(zip, name) || !cdz::misc::SaveEquipmentPng(*image, zip)) {
                result = false;
            }
        }
        return result;
    });
}

bool Flag::Unload() {
    if (!_loaded) {
        return false;
    }
    // The materials are unloaded before Reset, which clears the ids and pointers needed for it. If
    // the model is already gone, the ids are simply dropped.
    if (_flagMaterialId >= 0) {
        ModelGroup* group = FindFemaleGroup();
        if (group != nullptr && group->GetCoreModelTop() != nullptr) {
            UnloadCoreMaterial(group->GetCoreModelTop(), _flagMaterialId, _flagMaterial);
            UnloadCoreMaterial(group->GetCoreModelTop(), _poleMaterialId, _poleMaterial);
        }
        _flagMaterialId = -1;
        _poleMaterialId = -1;
    }
    _texture.Destroy();
    // The profile flag is cleared as well, so the flag has to be loaded again before its profile
    // counts as read. The file name stays for that purpose.
    Reset();
    return true;
}

// Textures go first, while the material still tells how many maps it has. The pointer is passed by
// value, which keeps the material alive during the call even when the model lets go of it. A
// negative id means that the model holds no such material, and then only the textures are freed.
void Flag::UnloadCoreMaterial(CalCoreModel* coreModel, int materialId, CalCoreMaterialPtr material) {
    if (material) {
        for (int map = 0; map < material->getMapCount(); ++map) {
            FlagFreeMapTexture(material.get(), map, 5);
        }
    }
    if (coreModel != nullptr && materialId >= 0) {
        coreModel->unloadCoreMaterial(materialId);
    }
}
