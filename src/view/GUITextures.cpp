#include "view/GUI.h"

#include "foundation/ImageFile.h"
#include "foundation/Misc.h"
#include "view/EquipmentTexture.h"
#include "view/PerformerMarker.h"
#include "view/TextureUpload.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <GL/gl.h>

#include <algorithm>

namespace {

// Pictures shown pixel for pixel: the sky's sides, the turf overlays and clouds.
const cdz::view::TextureSampling kGuiNearestClamped{GL_CLAMP, GL_NEAREST, GL_NEAREST};

void GuiDeleteTexture(unsigned int& name) {
    if (name != 0) {
        wxLogTrace("GL", "glDeleteTextures%d %d", 1, int(name));
        GLuint n = name;
        glDeleteTextures(1, &n);
        name = 0;
    }
}

bool GuiLoadImage(wxImage& image, const wxString& path, wxBitmapType type = wxBITMAP_TYPE_ANY) {
    // Read ahead at start-up, or read now.
    if (PicturePreload::Take(path, image)) {
        return image.IsOk();
    }
    wxLogNull quiet;  // a missing picture is reported by the caller
    return wxFileExists(path) && cdz::image::LoadImageFile(image, path, type) && image.IsOk();
}

// An opaque picture as the software renderer keeps its textures (BGRA), read ahead at
// start-up or read now: the renderer takes such pixels as they are, where RGB ones are
// converted pixel by pixel on the main thread.
bool GuiLoadBGRA(PicturePreload::MipChain::Level& pixels, const wxString& path, wxBitmapType type) {
    if (PicturePreload::TakeBGRA(path, pixels)) {
        return !pixels.Empty();
    }
    wxImage image;
    if (!GuiLoadImage(image, path, type)) {
        return false;
    }
    pixels = PicturePreload::BuildBGRA(image);
    return true;
}

// Sent as RGBA with an alpha of one everywhere, the texture samples as the RGB one did.
void GuiTexImageBGRA(int level, const PicturePreload::MipChain::Level& pixels) {
    cdz::view::UploadTextureLevel(level, GL_RGBA, pixels.width, pixels.height, GL_BGRA, pixels.Bytes());
}

const char* const kGuiSkyFaceFiles[6] = {"posz.jpg", "negx.jpg", "negz.jpg", "posx.jpg", "posy.jpg", "negy.jpg"};
// The face the 2D views lay below the field.
constexpr int kGuiGroundFace = 5;

wxString GuiSkyboxFolder(int canvasTextureType, bool customField) {
    if (canvasTextureType == 41) {
        return "bitmaps/Skybox/PaperBox/";
    }
    return customField ? "bitmaps/Skybox/IndoorBox/" : "bitmaps/Skybox/GrassBox/";
}

const char* GuiOverlayPath(bool grass) {
    return grass ? "bitmaps/Grass/DiffuseFieldGrass.tga" : "bitmaps/Grass/DiffuseFieldPaper.tga";
}
const char* const kGuiCloudsPath = "bitmaps/Grass/DifClouds.tga";

// A look's chains of sized pictures, 512 pixels down to 1: its lines, then its ground.
struct GuiTurfChain {
    int slot;
    const char* prefix;
    const char* extension;
};
const GuiTurfChain kGuiGrassChains[2] = {{25, "bitmaps/Grass/GrassWhite_", ".bmp"},
                                         {24, "bitmaps/Grass/GrassGreen_", ".bmp"}};
const GuiTurfChain kGuiPaperChains[2] = {{30, "bitmaps/Grass/Paper_", ".png"},
                                         {31, "bitmaps/Grass/PaperBlack_", ".bmp"}};

wxString GuiChainPath(const GuiTurfChain& chain, int size) {
    return wxString::Format("%s%d%s", chain.prefix, size, chain.extension);
}

// The yard digits: set 0 white (grass), set 1 black (paper).
wxString GuiDigitPath(int set, int digit) {
    return wxString::Format("bitmaps/FieldNumbers/%d_1024%s", digit, set == 0 ? ".png" : "B.png");
}

}  // namespace

std::vector<PicturePreload::Picture> Gui::FirstFramePictures(int canvasTextureType, bool customField) {
    const bool grass = canvasTextureType != 41;
    std::vector<PicturePreload::Picture> pictures;
    // The biggest first: they take longest.
    for (int d = 0; d < 6; ++d) {
        pictures.push_back({GuiDigitPath(grass ? 0 : 1, d), wxBITMAP_TYPE_ANY, true});
    }
    pictures.push_back({GuiOverlayPath(grass), wxBITMAP_TYPE_TGA, false, true});
    pictures.push_back({kGuiCloudsPath, wxBITMAP_TYPE_TGA, false, true});
    for (const GuiTurfChain& chain : grass ? kGuiGrassChains : kGuiPaperChains) {
        for (int size = 512; size >= 1; size /= 2) {
            pictures.push_back({GuiChainPath(chain, size), wxBITMAP_TYPE_ANY, false, true});
        }
    }
    pictures.push_back({GuiSkyboxFolder(canvasTextureType, customField) + kGuiSkyFaceFiles[kGuiGroundFace],
                        wxBITMAP_TYPE_JPEG, false, true});
    return pictures;
}

void Gui::CreateTextures() {
    FieldSettings& settings = GetFieldSettings();
    settings.SetUseFloorTexture(false);
    settings.SetFloorTexExtents(1.0f, 1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only what the first frame of the 2D field shows is loaded now: the ground
    // below the 2D view, the turf and yard digits of the field look shown. The
    // other look's turf and digits and the 3D sky's other sides load in idle time,
    // or at once when something draws them first.
    prv_DropDeferred(~static_cast<unsigned int>(kWindowPictures));
    const bool paper = GetCanvasTextureType() == 41;
    ++_fieldGeneration;
    if (Camera::HasCurrentContext()) {
        const wxString sky =
            GuiSkyboxFolder(GetCanvasTextureType(), GetFieldSettings().GetFieldType() == FieldSettings::kCustom);
        prv_LoadSkyFace(sky, kGuiGroundFace);
        for (int face = 0; face < 6; ++face) {
            if (face == kGuiGroundFace) {
                continue;
            }
            prv_Defer(kSkySides, [this, sky, face] { prv_LoadSkyFace(sky, face); });
        }
    }
    CreateHighlightTextures();
    // No first frame of a new drill shows a marble: they load in idle time, or when first drawn.
    for (int colour = 0; colour < 5; ++colour) {
        prv_Defer(kMarbles, [this, colour] { CreateMarbleTextures(colour); });
    }
    prv_LoadTurf(paper ? kPaperTurf : kGrassTurf, true);
    const unsigned int otherTurf = paper ? kGrassTurf : kPaperTurf;
    for (int step = 0; step < 3; ++step) {
        prv_Defer(otherTurf, [this, otherTurf, step] { prv_LoadTurfStep(otherTurf, step); });
    }
    prv_CreateDigitNames();
    for (int d = 0; d < 6; ++d) {
        prv_LoadDigit(paper ? 1 : 0, d);
        const int other = paper ? 0 : 1;
        prv_Defer(other == 0 ? kWhiteDigits : kBlackDigits, [this, other, d] { prv_LoadDigit(other, d); });
    }
    CreateEquipmentTextures();
    CreateDotTexture();
    // The characters of the labels load on their first lookup; the grid's own are
    // looked up before its list is compiled.
    CreatePerformerMarkerList();
    // Pictures read ahead for start-up are all taken by now.
    PicturePreload::Stop();
}

void Gui::CreatePerformerMarkerList() {
    // Characters missing before may be listed now.
    _labelPictures.clear();
    for (const wxString& root : {wxString("bitmaps/Markers/"), cdz::misc::GetPerformerMarkersDir(true)}) {
        if (!wxDir::Exists(root)) {
            continue;
        }
        wxArrayString files;
        wxDir::GetAllFiles(root, &files, "*.png", wxDIR_FILES | wxDIR_DIRS);
        for (const wxString& file : files) {
            const wxString name = wxFileName(file).GetFullName();
            auto& entry = _performerMarkers[name];
            if (!entry) {
                entry = std::make_unique<PerformerMarker>();
            }
            // Pictures in deeper folders are found through the place they were listed from.
            _listedMarkerPaths[name] = file;
            _missingMarkers.erase(name);
        }
    }
}

void Gui::ResetGL() {
    ++_fieldGeneration;
    _labelPictures.clear();
    if (_glReady) {
        for (unsigned int* list : {&_fieldList, &_gridList, &_yardTickList}) {
            if (*list != 0) {
                glDeleteLists(*list, 1);
                *list = 0;
            }
        }
    }
    _numberFont.reset();
    _labelFont.reset();
    InitGL();
}

void Gui::CreateSkyboxTextures() {
    ++_fieldGeneration;
    if (!Camera::HasCurrentContext()) {
        return;
    }
    // Sides still waiting from start-up would come from the old folder.
    prv_DropDeferred(kSkySides);
    const wxString folder =
        GuiSkyboxFolder(GetCanvasTextureType(), GetFieldSettings().GetFieldType() == FieldSettings::kCustom);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 6; ++i) {
        prv_LoadSkyFace(folder, i);
    }
}

void Gui::prv_LoadSkyFace(const wxString& folder, int face) {
    const wxString path = folder + kGuiSkyFaceFiles[face];
    PicturePreload::MipChain::Level pixels;
    if (!GuiLoadBGRA(pixels, path, wxBITMAP_TYPE_JPEG)) {
        wxLogError("Gui::CreateSkyboxTextures: UNABLE TO LOAD Skybox file: %s", path);
        return;
    }
    GuiDeleteTexture(_skyboxTextures[face]);
    _skyboxTextures[face] = cdz::view::PrepareTexture(0, kGuiNearestClamped);
    GuiTexImageBGRA(0, pixels);
}

void Gui::prv_Defer(unsigned int group, std::function<void()> load) {
    _deferredPictures.push_back({group, std::move(load)});
}

void Gui::prv_DropDeferred(unsigned int groups) {
    std::erase_if(_deferredPictures,
                  [groups](const DeferredPicture& picture) { return (picture.group & groups) != 0; });
}

void Gui::prv_EnsurePictures(unsigned int groups) {
    // Taken out of the list before they run: a load may ask for pictures itself.
    std::vector<DeferredPicture> due;
    for (auto it = _deferredPictures.begin(); it != _deferredPictures.end();) {
        if ((it->group & groups) != 0) {
            due.push_back(std::move(*it));
            it = _deferredPictures.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) {
        return;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (DeferredPicture& picture : due) {
        picture.load();
    }
}

bool Gui::LoadDeferredPicture() {
    if (_deferredPictures.empty() || !_glReady || !Camera::HasCurrentContext()) {
        return !_deferredPictures.empty();
    }
    DeferredPicture picture = std::move(_deferredPictures.front());
    _deferredPictures.pop_front();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    picture.load();
    return !_deferredPictures.empty();
}

void Gui::CompileTexturedRect(unsigned int list, unsigned int texture, float halfWidth, float halfHeight,
                              bool blendEnvironment) {
    glNewList(list, GL_COMPILE);
    glEnable(GL_TEXTURE_2D);
    if (blendEnvironment) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-halfWidth, halfHeight, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-halfWidth, -halfHeight, 0);
    glTexCoord2f(1, 1);
    glVertex3f(halfWidth, -halfHeight, 0);
    glTexCoord2f(1, 0);
    glVertex3f(halfWidth, halfHeight, 0);
    glEnd();
    if (blendEnvironment) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    glDisable(GL_TEXTURE_2D);
    glEndList();
}

void Gui::UploadAlphaTexture(unsigned int texture, const wxImage& image) {
    cdz::view::UploadImage(texture, image, cdz::view::ImageChannels::Alpha);
}

bool Gui::CreateSelectionTexture(wxImage& image, const wxString& path, unsigned int& texture, unsigned int& list,
                                 float half) {
    if (!GuiLoadImage(image, path)) {
        return false;
    }
    texture = cdz::view::UploadImage(0, image, cdz::view::ImageChannels::Alpha);
    list = glGenLists(1);
    CompileTexturedRect(list, texture, half, half, true);
    return true;
}

void Gui::CreateHighlightTextures() {
    wxImage circle;
    if (!CreateSelectionTexture(circle, "bitmaps/Highlighter/HiCircle.png", _circleTexture, _circleList, 0.1875f)) {
        return;
    }
    circle.Replace(0, 0, 0, 255, 0, 0);
    _circleBitmap = wxBitmap(circle.Rescale(52, 52, wxIMAGE_QUALITY_HIGH));
    if (!CreateSelectionTexture(_squareImage, "bitmaps/Highlighter/HiSquare.png", _squareTexture, _squareList,
                                0.234375f)) {
        return;
    }
    CreateSelectionTexture(_triangleImage, "bitmaps/Highlighter/HiTri.png", _triangleTexture, _triangleList, 0.1875f);
}

void Gui::CreateMarbleTexture(const wxString& path, unsigned int& texture, unsigned int& list, float half) {
    wxImage image;
    if (!GuiLoadImage(image, path)) {
        return;
    }
    texture = cdz::view::UploadImage(0, image, cdz::view::ImageChannels::RGBA);
    list = glGenLists(1);
    CompileTexturedRect(list, texture, half, half, false);
}

void Gui::CreateMarbleTextures() {
    for (int colour = 0; colour < 5; ++colour) {
        CreateMarbleTextures(colour);
    }
}

void Gui::CreateMarbleTextures(int fileIndex) {
    // File order blue, yellow, orange, green, red; slots by colour index blue 0, green 1, orange 2, red 3, yellow 4.
    struct Colour {
        const char* name;
        int index;
        float half;
    };
    const float half = 0.140625f;
    const Colour colours[] = {{"Blue", 0, half},
                              {"Yellow", 4, half * 0.666f},
                              {"Orange", 2, half},
                              {"Green", 1, half * 0.666f},
                              {"Red", 3, half * 0.5f}};
    const char* variants[3] = {"Solid", "T1", "T2"};
    const Colour& colour = colours[fileIndex];
    for (int variant = 0; variant < 3; ++variant) {
        const wxString path = wxString::Format("bitmaps/Marbles/M%s_%s.png", colour.name, variants[variant]);
        const int slot = colour.index * 6 + variant;
        CreateMarbleTexture(path, _marbleTextures[slot], _marbleTextures[slot + 3], colour.half);
    }
}

bool Gui::CreateRGBGLTexture(unsigned int& texture, const wxString& path, wxBitmapType type) {
    PicturePreload::MipChain::Level pixels;
    if (!GuiLoadBGRA(pixels, path, type)) {
        wxLogError("Gui::CreateGLTexture could not load texture %s", path);
        return false;
    }
    texture = cdz::view::PrepareTexture(0, kGuiNearestClamped);
    wxLogInfo("Gui::CreateGLTexture image %s loaded successfully", path);
    GuiTexImageBGRA(0, pixels);
    return true;
}

void Gui::CreateGrassTextures() {
    ++_fieldGeneration;
    prv_DropDeferred(kGrassTurf | kPaperTurf);
    prv_LoadTurf(kGrassTurf | kPaperTurf, true);
}

// The turf of a field look in four steps: its overlay, then its chains of sized pictures.
void Gui::prv_LoadTurf(unsigned int looks, bool clouds) {
    // Each overlay on its own: a missing grass overlay must not keep the paper one from loading.
    if ((looks & kGrassTurf) != 0) {
        prv_LoadTurfStep(kGrassTurf, 0);
    }
    if ((looks & kPaperTurf) != 0) {
        prv_LoadTurfStep(kPaperTurf, 0);
    }
    if (clouds && !CreateRGBGLTexture(_fieldTextures[29], kGuiCloudsPath, wxBITMAP_TYPE_TGA)) {
        wxLogError("Diffuse Clouds Image did not load");
    }
    for (int step = 1; step < 3; ++step) {
        for (unsigned int look : {kGrassTurf, kPaperTurf}) {
            if ((looks & look) != 0) {
                prv_LoadTurfStep(look, step);
            }
        }
    }
}

void Gui::prv_LoadTurfStep(unsigned int look, int step) {
    const bool grass = look == kGrassTurf;
    if (step == 0) {
        const int slot = grass ? 27 : 28;
        if (!CreateRGBGLTexture(_fieldTextures[slot], GuiOverlayPath(grass), wxBITMAP_TYPE_TGA)) {
            wxLogError("Diffuse field texture did not load");
        }
        return;
    }
    const GuiTurfChain& chain = (grass ? kGuiGrassChains : kGuiPaperChains)[step - 1];
    _fieldTextures[chain.slot] = cdz::view::PrepareTexture(0, {0, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR});
    for (int level = 0, size = 512; size >= 1; ++level, size /= 2) {
        PicturePreload::MipChain::Level pixels;
        // Each level must be the size its level asks for, or the texture is incomplete.
        if (!GuiLoadBGRA(pixels, GuiChainPath(chain, size), wxBITMAP_TYPE_ANY) || pixels.width != size ||
            pixels.height != size) {
            wxLogError("Gui::CreateGrassTextures: no picture of %d pixels for %s", size, chain.prefix);
            break;
        }
        GuiTexImageBGRA(level, pixels);
    }
}

void Gui::CreateFieldNumbersTextures() {
    prv_DropDeferred(kWhiteDigits | kBlackDigits);
    prv_CreateDigitNames();
    for (int set = 0; set < 2; ++set) {
        for (int d = 0; d < 6; ++d) {
            prv_LoadDigit(set, d);
        }
    }
}

void Gui::prv_CreateDigitNames() {
    ++_fieldGeneration;
    GLuint textures[12] = {};
    glGenTextures(6, textures);
    wxLogTrace("GL", "glGenTextures %d", int(textures[0]));
    glGenTextures(6, textures + 6);
    wxLogTrace("GL", "glGenTextures %d", int(textures[6]));
    const GLuint whiteLists = glGenLists(6);
    const GLuint blackLists = glGenLists(6);
    for (int d = 0; d < 6; ++d) {
        _fieldTextures[12 + d] = textures[d];
        _fieldTextures[18 + d] = textures[6 + d];
        _fieldTextures[d] = whiteLists + d;
        _fieldTextures[6 + d] = blackLists + d;
    }
    std::fill(std::begin(_digitLoaded), std::end(_digitLoaded), false);
}

void Gui::prv_LoadDigit(int set, int d) {
    const unsigned int texture = _fieldTextures[12 + set * 6 + d];
    cdz::view::PrepareTexture(texture, {GL_REPEAT, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR});
    // The levels are made on the CPU (by a start-up worker when it read the picture ahead):
    // the driver's own mipmap generation is far dearer in a software renderer.
    const wxString path = GuiDigitPath(set, d);
    PicturePreload::MipChain chain;
    if (!PicturePreload::TakeMipChain(path, chain)) {
        wxImage image;
        if (GuiLoadImage(image, path)) {
            chain = PicturePreload::BuildMipChain(image);
        }
    }
    _digitLoaded[set * 6 + d] = !chain.levels.empty();
    if (!_digitLoaded[set * 6 + d]) {
        wxLogError("Gui::CreateFieldNumbersTextures could not load %s", path);
        return;
    }
    // Grey digits go up as luminance and alpha: the same colours in half the memory the
    // software renderer clears and fills.
    const GLenum format = chain.luminanceAlpha ? GL_LUMINANCE_ALPHA : GL_RGBA;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    for (size_t level = 0; level < chain.levels.size(); ++level) {
        const PicturePreload::MipChain::Level& picture = chain.levels[level];
        cdz::view::UploadTextureLevel(GLint(level), GLint(format), picture.width, picture.height, format,
                                      picture.Bytes());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glNewList(_fieldTextures[set * 6 + d], GL_COMPILE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-0.3f, 0.6f, 0);
    glTexCoord2f(0, 0.8f);
    glVertex3f(-0.3f, 0, 0);
    glTexCoord2f(0.8f, 0.8f);
    glVertex3f(0, 0, 0);
    glTexCoord2f(0.8f, 0);
    glVertex3f(0, 0.6f, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glEndList();
}

void Gui::CreateDotTexture() {
    CreateSelectionTexture(_dotImage, "bitmaps/Dots/Dot_3.png", _dotTexture, _dotList, 0.09375f);
}

void Gui::ClearFloorTexture() {
    ++_fieldGeneration;
    GetFieldSettings().SetFloorTextureName(wxString());
    GuiDeleteTexture(_fieldTextures[26]);
}

bool Gui::LoadAndSizeTextureForGL(const wxString& path, wxImage& image, VECTOR2& extent) {
    if (!wxFileExists(path)) {
        wxLogError("IMAGE %s Does Not Exist!!!", path);
        return false;
    }
    bool loaded = false;
    {
        wxLogNull quiet;
        loaded = cdz::image::LoadImageFile(image, path, wxBITMAP_TYPE_ANY, 0) && image.IsOk();
    }
    if (!loaded) {
        wxLogError("IMAGE %s exists but will not load.", path);
        return false;
    }
    SizeImageForGL(image, extent);
    return true;
}

void Gui::SizeImageForGL(wxImage& image, VECTOR2& extent) {
    constexpr int kLargest = 2048;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (width > kLargest || height > kLargest) {
        image.Rescale(kLargest, kLargest, wxIMAGE_QUALITY_HIGH);
        extent = VECTOR2(1.0f, 1.0f);
        return;
    }
    auto powerOfTwo = [](int size) {
        for (int p = 2; p <= kLargest; p *= 2) {
            if (p >= size) {
                return p;
            }
        }
        return kLargest;
    };
    const int newWidth = powerOfTwo(width);
    const int newHeight = width == height ? newWidth : powerOfTwo(height);
    if (newWidth != width || newHeight != height) {
        image.Resize(wxSize(newWidth, newHeight), wxPoint(0, 0));
    }
    extent = newWidth != 0 && newHeight != 0
                 ? VECTOR2(static_cast<float>(width) / newWidth, static_cast<float>(height) / newHeight)
                 : VECTOR2(0.0f, 0.0f);
}
