/*
 * Loads, edits, saves and releases the look of one drum: a Cal3D material and the GL textures hung
 * on its maps. Loading has two steps: the archive is read and checked whole into a Contents, and
 * only then are the material and textures built from it. The picture is laid out as a 512 by 512
 * map before upload, and the material is registered with the male model's core model. Uploads and
 * deletions both make CallyModel forget the texture name concerned. Saving runs the other way,
 * writing the material as XML and the kept picture into a zip nested in the set's zip.
 */
#include "models/Drum.h"

#include "models/CalCoreModelLoader.h"
#include "models/CallyModel.h"
#include "models/DrumFlagArchive.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "foundation/PerformerModels.h"
#include "view/GUI.h"
#include "view/TextureUpload.h"

#include <cal3d/cal3d.h>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <GL/gl.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {
// A relative path, so it is looked up from the working directory.
const char* const kTenorAlpha = "bitmaps/Equipment/TDrumAlpha.tga";

// Takes the GL name off the map and deletes that texture; a map that yields no name is left alone.
// GL may hand a deleted name out again, so CallyModel must drop what it holds under the name, or
// it would be applied to some other texture later.
void DrumFreeMapTexture(CalCoreMaterial* material, int map, const char* logFormat) {
    const std::optional<unsigned int> texture = CalCoreModelLoader::TakeMapTexture(material, map);
    if (!texture) {
        return;
    }
    wxLogDebug(logFormat, static_cast<int>(*texture));
    const GLuint name = *texture;
    glDeleteTextures(1, &name);
    CallyModel::ForgetTexture(name);
}

// The hardware cells of the drum meshes' map, left to right, in the strip below
// the shell (white, silver, wood, black, chrome, gold, grey, cream).
constexpr unsigned char kDrumHardwareCells[8][3] = {{240, 240, 236}, {205, 208, 214}, {120, 74, 40}, {28, 28, 30},
                                                     {235, 238, 242}, {240, 200, 90}, {110, 112, 118}, {235, 225, 200}};
constexpr int kDrumMapSize = 512;
// 512 * 3 / 4 = 384: the shell fills rows 0 to 383 and the hardware strip rows 384 to 511.
constexpr int kDrumShellRows = kDrumMapSize * 3 / 4;

void DrumStoreMapTexture(CalCoreMaterial* material, int map, int textureName) {
    CalCoreModelLoader::HangMapTexture(material, map, static_cast<unsigned int>(textureName));
}

// A texture of the image (name -1: a new one); without an image it is only made and bound.
GLuint DrumUploadImage(const wxImage& image, int textureName, cdz::view::ImageChannels channels) {
    // Drum marks "no texture" with -1, while GL never generates the name 0, so 0 can ask for a new
    // texture without meaning a real one.
    const GLuint wanted = textureName == -1 ? 0 : static_cast<GLuint>(textureName);
    const GLuint name =
        image.IsOk() ? cdz::view::UploadImage(wanted, image, channels) : cdz::view::PrepareTexture(wanted);
    // A reused name now has other pixels, and a new one may be a number that was freed earlier;
    // either way, what was held under it is stale.
    CallyModel::ForgetTexture(name);
    return name;
}
}  // namespace

Drum::Drum(const wxString& type) : _type(type) {}

// Drops the handles and frees nothing: the GL textures and the registered material have to be
// released beforehand, as Unload does. The type and the kept picture are not touched.
void Drum::Reset() {
    _materialId = -1;
    _material = nullptr;
    _mapCount = 0;
    _textureName = -1;
}

// Returns null without asking ModelControl when no Gui exists, so a caller has to test the result
// before use.
ModelGroup* Drum::FindMaleGroup() {
    if (!Gui::HasInstance()) {
        return nullptr;
    }
    return ModelControl::Instance()->GetModelGroup(PerformerModels::kMaleModelName);
}

// Members may come in any order and are told by exact name. A member with another name is ignored,
// but it is still read, so one that cannot be read rejects the archive as well. If a name occurs
// twice, the later member replaces the earlier.
bool Drum::ReadContents(const std::string& archive, const wxString& type, Contents& contents) {
    wxMemoryInputStream memory(archive.data(), archive.size());
    wxZipInputStream zip(memory);
    wxLogStatus("Drum::LoadDrum archive file opened.  nFiles: %i", zip.GetTotalEntries());
    bool material = false;
    while (std::unique_ptr<wxZipEntry> entry = cdz::misc::NextEquipmentEntry(zip)) {
        const wxString name = entry->GetName();
        wxLogStatus("Drum::LoadDrum entry name: %s", name);
        std::string content;
        if (!cdz::misc::ReadEquipmentEntry(zip, *entry, content)) {
            wxLogError("Cannot read archive entry '%s'.", name);
            return false;
        }
        if (name == "Drum.xrf") {
            // The root can be used on the right of the || because ParseEquipmentXml succeeds only
            // when there is one.
            if (!cdz::misc::ParseEquipmentXml(content, contents.material) ||
                contents.material.GetRoot()->GetName() != "MATERIAL") {
                wxLogError("Drum::LoadDrum Drum.xrf of %s is not a material", type);
                return false;
            }
            material = true;
        } else if (name == "Texture.png") {
            // A picture that does not decode rejects the archive, whereas an archive with no
            // picture at all passes and leaves the texture invalid.
            contents.texture = cdz::misc::DecodeEquipmentPng(content);
            if (!contents.texture.IsOk()) {
                wxLogError("Drum::LoadDrum texture for %s does not decode", type);
                return false;
            }
        }
    }
    // A zip cut short or garbled shows as an error of the listing; random bytes list nothing.
    if (zip.GetLastError() == wxSTREAM_READ_ERROR || !material) {
        wxLogError("Drum::LoadDrum the archive of %s is damaged or holds no material", type);
        return false;
    }
    return true;
}

// Builds the material from the parsed document, then the textures. Problems with a texture are
// logged but do not undo the material, so LoadDrum still reports success after them.
void Drum::UseContents(const Contents& contents, bool forEditing) {
    wxLogStatus("Drum::LoadDrum entry Drum.xrf loading Material");
    CalCoreMaterialPtr material = cdz::misc::NewEquipmentMaterial();
    ParseXmlDocumentMaterial(contents.material, material);
    // Both texture loaders work on the member, so it has to be set before they run. Its maps exist
    // by now if the document had a MAP element and a map count above zero.
    _material = material;
    if (!contents.texture.IsOk()) {
        return;
    }
    if (!LoadTexture(contents.texture, forEditing)) {
        wxLogError("Drum::LoadDrum texture for %s would not load", _type);
    }
    // The tenor alone gets a second map, and only when the archive brought a picture for the
    // first.
    if (_type == "Tenor" && !LoadTextureAlpha(wxFileName(kTenorAlpha))) {
        wxLogError("Drum::LoadDrum alpha texture would not load for Tenor");
    }
}

// Copies the stream into memory so that the archive can be judged in full before any member of the
// drum changes. An empty stream counts as a failure.
bool Drum::LoadDrum(wxInputStream& stream, bool forEditing) {
    wxLogStatus("Drum::LoadDrum");
    std::string copy;
    if (!cdz::misc::ReadEquipmentStream(stream, copy) || copy.empty()) {
        wxLogError("Cannot open Drum stream '%s'.", _type);
        return false;
    }
    Contents contents;
    if (!ReadContents(copy, _type, contents)) {
        return false;
    }
    UseContents(contents, forEditing);
    return true;
}

// Uploads the picture, hangs it on map 0 and makes sure the core model knows the material. False
// means that the group or its core model was not there to register with; the upload and the
// hanging have already happened by then.
bool Drum::LoadTexture(const wxImage& image, bool forEditing) {
    wxLogStatus("Drum::LoadTexture");
    // WriteTexture saves from this picture, so a drum loaded for editing has to keep it besides
    // the GL texture.
    if (forEditing) {
        _texture = image;
    }
    _textureName = CreateGLTexture(MapImage(image), -1);
    if (_material && _material->getMapCount() > 0) {
        // A second texture member replaces the first one's GL texture.
        DrumFreeMapTexture(_material.get(), 0, "glDeleteTextures2 %d");
        DrumStoreMapTexture(_material.get(), 0, _textureName);
    }
    ModelGroup* group = FindMaleGroup();
    if (group == nullptr) {
        wxLogError("Drum::LoadTexture modelGroup %s doesn't exist", PerformerModels::kMaleModelName);
        return false;
    }
    if (group->GetCoreModelTop() == nullptr) {
        wxLogError("Drum::LoadTexture Model doesn't exist");
        return false;
    }
    CalCoreModel* core = group->GetCoreModelTop();
    // Registers a material once. If _materialId already leads to this very material, as after a
    // second texture, nothing is added; a different material at that id, or an id of -1, gets a
    // new registration.
    if (_material && !(_materialId >= 0 && core->getCoreMaterial(_materialId) == _material.get())) {
        _materialId = core->addCoreMaterial(_material.get());
    }
    return true;
}

// Goes through SetTexture, so the picture is scaled and kept for saving, whatever the editing
// state. A file that is missing or does not decode leaves the drum unchanged.
bool Drum::LoadTexture(const wxFileName& fileName) {
    wxLogStatus("%s", fileName.GetFullPath());
    wxImage image;
    if (!cdz::misc::LoadEquipmentImageFile(fileName, image)) {
        return false;
    }
    SetTexture(image);
    return true;
}

// Hangs the alpha image on map 1. The file and the material are tested before anything is
// uploaded, and an image that does not load leaves the present alpha in place.
bool Drum::LoadTextureAlpha(const wxFileName& fileName) {
    wxLogStatus("Drum::LoadTextureAlpha %s", fileName.GetFullPath());
    if (!fileName.FileExists() || !_material) {
        return false;
    }
    const wxImage image = cdz::misc::LoadEquipmentImage(fileName);
    if (!image.IsOk()) {
        return false;
    }
    // The map holds the name of the old texture, so that texture is freed before the new name
    // takes its place. _textureName is left alone because it follows map 0.
    if (_material->getMapCount() > 1) {
        DrumFreeMapTexture(_material.get(), 1, "glDeleteTextures1 %d");
    }
    DrumStoreMapTexture(_material.get(), 1, CreateGLTextureAlpha(image, -1));
    return true;
}

// Swaps the picture on map 0 while the material stays the same object, so a registration made by
// LoadTexture goes on showing the drum with its new texture.
void Drum::SetTexture(const wxImage& image) {
    // Without a material there is nothing to show the texture on; the image is kept for saving.
    _texture = image.Scale(512, 512, wxIMAGE_QUALITY_HIGH);
    if (!_material) {
        return;
    }
    // The new texture is made while the old one still exists, so GL cannot give both the same
    // name, and freeing the old one below cannot hit the new.
    _textureName = CreateGLTexture(MapImage(_texture), -1);
    if (_material->getMapCount() > 0) {
        DrumFreeMapTexture(_material.get(), 0, "glDeleteTextures2 %d");
    }
    DrumStoreMapTexture(_material.get(), 0, _textureName);
}

// An invalid picture is handed back as it is; DrumUploadImage then only prepares a texture without
// pixels.
wxImage Drum::MapImage(const wxImage& picture) const {
    if (!picture.IsOk() || _type == "Cymbals") {
        return picture;
    }
    wxImage map(kDrumMapSize, kDrumMapSize);
    // Proportions are not kept: a 512 by 512 picture is squeezed to 512 by 384 to cover the
    // shell's part exactly.
    const wxImage shell = picture.Scale(kDrumMapSize, kDrumShellRows, wxIMAGE_QUALITY_HIGH);
    map.Paste(shell, 0, 0);
    unsigned char* data = map.GetData();
    // Each of the eight cells is 512 / 8 = 64 pixels wide. Column 200 falls in cell 200 / 64 = 3,
    // and the last column, 511, in cell 7, so the index stays within the table.
    const int cellWidth = kDrumMapSize / 8;
    for (int y = kDrumShellRows; y < kDrumMapSize; ++y) {
        for (int x = 0; x < kDrumMapSize; ++x) {
            const unsigned char* cell = kDrumHardwareCells[x / cellWidth];
            // Pixels lie row by row, three bytes each: x = 1 in row 384 starts at byte (384 * 512
            // + 1) * 3 = 589827.
            std::copy(cell, cell + 3, data + (size_t(y) * kDrumMapSize + x) * 3);
        }
    }
    return map;
}

// Returns the name as an int because _textureName shares that type with its -1 mark.
int Drum::CreateGLTexture(const wxImage& image, int textureName) {
    wxLogStatus("Drum::CreateGLTexture");
    const GLuint name = DrumUploadImage(image, textureName, cdz::view::ImageChannels::RGB);
    wxLogStatus("Drum::CreateGLTexture Texture created successfully: %i", static_cast<int>(name));
    return static_cast<int>(name);
}

// Differs from CreateGLTexture in the channels it asks for; the rule for the name is the same.
int Drum::CreateGLTextureAlpha(const wxImage& image, int textureName) {
    wxLogStatus("Drum::CreateGLTextureAlpha");
    return static_cast<int>(DrumUploadImage(image, textureName, cdz::view::ImageChannels::AlphaFromRed));
}

// Deletes GL textures, so the GL context has to be current. A second call finds neither an id nor
// a material and releases nothing more.
bool Drum::Unload() {
    if (_materialId != -1) {
        ModelGroup* group = FindMaleGroup();
        if (group != nullptr && group->GetCoreModelTop() != nullptr) {
            UnloadCoreMaterial(group->GetCoreModelTop(), _materialId, _material);
        }
    } else if (_material) {
        // A material that never reached the model still owns its GL textures.
        UnloadCoreMaterial(nullptr, -1, _material);
    }
    _texture.Destroy();
    Reset();
    return true;
}

// Textures go first, while the material's maps still hold their names; the core model's slot is
// released after that. A null model or a negative id skips the second step, which is how a
// material that was never registered is freed. The counted pointer is taken by value, which keeps
// the material alive throughout the call.
void Drum::UnloadCoreMaterial(CalCoreModel* coreModel, int materialId, CalCoreMaterialPtr material) {
    if (material) {
        for (int map = 0; map < material->getMapCount(); ++map) {
            DrumFreeMapTexture(material.get(), map, "glDeleteTextures %d");
        }
    }
    if (coreModel != nullptr && materialId >= 0) {
        coreModel->unloadCoreMaterial(materialId);
    }
}

bool Drum::WriteToZip(wxZipOutputStream& zip) {
    // The drum's own archive is built in memory first: the drum set stores it as one member.
    wxMemoryOutputStream buffer;
    {
        // Level -1 is zlib's default compression.
        wxZipOutputStream inner(buffer, -1);
        WriteDrumContents(inner);
        // Closing writes the zip's central directory into the buffer; without it the bytes copied
        // below would not form a complete archive.
        inner.Close();
    }
    cdz::misc::PutEquipmentEntry(zip, _type + ".zip");
    const wxStreamBuffer* data = buffer.GetOutputStreamBuffer();
    zip.Write(data->GetBufferStart(), buffer.GetSize());
    return true;
}

// The picture is still written after the material has failed, but either failure makes the result
// false. A drum that keeps no picture therefore returns false as well, although its material is in
// the archive.
bool Drum::WriteDrumContents(wxZipOutputStream& zip) {
    bool result = cdz::misc::PutEquipmentEntry(zip, "Drum.xrf") &&
                  cdz::misc::SaveEquipmentXml(GetXmlDocumentMaterial(), zip);
    if (!WriteTexture(zip)) {
        result = false;
    }
    return result;
}

bool Drum::WriteTexture(wxZipOutputStream& zip) {
    if (!_texture.IsOk()) {
        return false;
    }
    return cdz::misc::PutEquipmentEntry(zip, "Texture.png") && cdz::misc::SaveEquipmentPng(_texture, zip);
}

// Fills the given material and also sets the drum's own _mapCount. The attributes are read before
// the children because the MAP element sizes the material by that count.
bool Drum::ParseXmlDocumentMaterial(const wxXmlDocument& document, CalCoreMaterialPtr material) {
    wxXmlNode* root = document.GetRoot();
    if (root == nullptr || root->GetName() != "MATERIAL" || !material) {
        return false;
    }
    for (wxXmlAttribute* attribute = root->GetAttributes(); attribute != nullptr; attribute = attribute->GetNext()) {
        if (attribute->GetName() == "NUMMAPS") {
            // A negative or unreadable count becomes 0: "-3" is raised by max, and "abc" already
            // parses to 0.
            _mapCount = std::max(0L, cdz::misc::ParseLeadingLong(attribute->GetValue()));
            // A tenor takes two maps whatever number is stored: GetXmlDocumentMaterial writes 1,
            // as the alpha comes from a file outside the drum's archive.
            if (_type == "Tenor") {
                _mapCount = 2;
            }
        }
    }
    wxLogStatus("Drum::ReadXmlNodeMaterial starting");
    ReadXmlNodeMaterial(root->GetChildren(), material);
    return true;
}

// Loops over siblings and calls itself for nested elements. An element with an unhandled name is
// entered only if its first child has children itself, so one that merely wraps text is passed
// over.
void Drum::ReadXmlNodeMaterial(wxXmlNode* node, CalCoreMaterialPtr material) {
    for (; node != nullptr; node = node->GetNext()) {
        const wxString name = node->GetName();
        const wxString text = cdz::misc::EquipmentNodeText(node);
        wxLogStatus("Drum::ReadXmlNodeMaterial name: %s, content: %s", name, text);
        if (name == "AMBIENT" || name == "DIFFUSE" || name == "SPECULAR") {
            ParseColourString(text, name, material);
        } else if (name == "SHININESS") {
            double value = 0.0;
            // Text that is not a number throughout leaves the shininess the material already had.
            if (cdz::misc::ParseWholeDouble(text, value)) {
                material->setShininess(static_cast<float>(value));
            }
        } else if (name == "MAP") {
            // In Cal3D reserve sets how many maps the material has, and setMap works only below
            // that count, so it has to come first.
            material->reserve(_mapCount);
            if (_mapCount > 0) {
                // The user data starts as null; the GL name is hung there once a texture is
                // uploaded.
                material->setMap(0, CalCoreMaterial::Map{std::string(text.mb_str(*wxConvCurrent)), nullptr});
            }
            if (_mapCount > 1) {
                material->setMap(1, CalCoreMaterial::Map{"TDrumAlpha.tga", nullptr});
            }
        } else if (node->GetType() == wxXML_ELEMENT_NODE && node->GetChildren() != nullptr &&
                   node->GetChildren()->GetChildren() != nullptr) {
            ReadXmlNodeMaterial(node->GetChildren(), material);
        }
    }
}

void Drum::ParseColourString(const wxString& colour, const wxString& label, CalCoreMaterialPtr material) {
    // Every drum of every file passes here: a trace, not a warning.
    wxLogStatus("Drum::ParseColourString Colour: %s, label: %s", colour, label);
    wxString rest = colour;
    long values[4];
    // Cuts one number off the front each time: "200 100 50 255" gives 200, 100 and 50, and leaves
    // "255" for the alpha below. Missing numbers become 0, so "200 100" ends as (200, 100, 0, 0).
    for (int k = 0; k < 3; ++k) {
        values[k] = cdz::misc::ParseLeadingLong(rest.BeforeFirst(' '));
        rest = rest.Contains(" ") ? rest.AfterFirst(' ') : wxString();
    }
    values[3] = cdz::misc::ParseLeadingLong(rest);
    wxLogStatus("Drum::ParseColourString Colour after being Parsed: (%li, %li, %li, %li)", values[0], values[1],
                 values[2], values[3]);
    // The low byte alone is kept, so numbers beyond 0 to 255 wrap around: 256 becomes 0 and -1
    // becomes 255.
    const CalCoreMaterial::Color color{static_cast<unsigned char>(values[0] & 0xff),
                                       static_cast<unsigned char>(values[1] & 0xff),
                                       static_cast<unsigned char>(values[2] & 0xff),
                                       static_cast<unsigned char>(values[3] & 0xff)};
    if (label == "AMBIENT") {
        material->setAmbientColor(color);
    } else if (label == "DIFFUSE") {
        material->setDiffuseColor(color);
    } else if (label == "SPECULAR") {
        material->setSpecularColor(color);
    } else {
        wxLogWarning("Drum::ParseColourString Unknown label type: %s", label);
    }
}

// Writes the form that ParseXmlDocumentMaterial reads. Without a material the document is still
// complete, with shininess 0 and the opaque white that GetColourString falls back to.
wxXmlDocument Drum::GetXmlDocumentMaterial() const {
    wxLogStatus("Drum::GetXmlDocumentMaterial");
    wxXmlDocument document;
    document.SetVersion("1");
    document.SetFileEncoding("UTF-8");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "MATERIAL");
    root->AddAttribute("VERSION", "1000");
    root->AddAttribute("NUMMAPS", "1");
    // From here the document owns the root, and the root owns each child added below, so none of
    // them is deleted by hand.
    document.SetRoot(root);
    const float shininess = _material ? _material->getShininess() : 0.0f;
    wxXmlNode* children[] = {CreateXmlTextElement("AMBIENT", GetColourString("AMBIENT")),
                             CreateXmlTextElement("DIFFUSE", GetColourString("DIFFUSE")),
                             CreateXmlTextElement("SPECULAR", GetColourString("SPECULAR")),
                             CreateXmlTextElement("SHININESS", wxString::Format("%f", shininess)),
                             CreateXmlTextElement("MAP", "Texture.png")};
    // AddChild appends: the elements keep the order above.
    for (wxXmlNode* child : children) {
        root->AddChild(child);
    }
    return document;
}

// Gives the four numbers in the order ParseColourString expects, for instance "200 100 50 255". A
// label other than AMBIENT or DIFFUSE yields the specular colour.
wxString Drum::GetColourString(const wxString& label) const {
    wxLogStatus("Drum::GetColourString %s", label);
    if (!_material) {
        return "255 255 255 255";
    }
    const CalCoreMaterial::Color& c = label == "AMBIENT"   ? _material->getAmbientColor()
                                      : label == "DIFFUSE" ? _material->getDiffuseColor()
                                                           : _material->getSpecularColor();
    return wxString::Format("%d %d %d %d", c.red, c.green, c.blue, c.alpha);
}

// The text sits in a child node of its own, which is where EquipmentNodeText looks for it. The
// element has no parent yet, so it belongs to the caller until it is added to one.
wxXmlNode* Drum::CreateXmlTextElement(const wxString& name, const wxString& text) {
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
    return element;
}
