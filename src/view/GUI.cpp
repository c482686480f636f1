#include "view/GUI.h"

#include "view/PixelHeightFont.h"
#include "view/ViewVolume.h"

#include "foundation/ImageFile.h"
#include "archive/CheckedTextIArchive.h"

#include "foundation/VECTOR3.h"
#include "view/FrameAccess.h"
#include "foundation/Ids.h"
#include "foundation/PerformerModels.h"
#include "view/MainView.h"
#include "foundation/GlobalSettings.h"
#include "view/CanvasGridIterator.h"
#include "view/EquipmentTexture.h"
#include "view/GLExtensions.h"
#include "view/GLPainter.h"
#include "view/SelectionBez.h"
#include "view/SelectionDot.h"
#include "view/SelectionRect.h"
#include "foundation/Misc.h"
#include "view/Billboard.h"
#include "view/GLBitmapFont.h"
#include "view/GuiPagePainter.h"
#include "view/PerformerMarker.h"
#include "view/TextureUpload.h"

#include "foundation/PromptService.h"
#include "archive/TextOArchive.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
Gui* gGuiInstance = nullptr;
bool gGuiTexturesNeeded = true;
}  // namespace

Gui* Gui::Instance() {
    if (gGuiInstance == nullptr) {
        gGuiInstance = new Gui;
    }
    return gGuiInstance;
}

void Gui::DeleteInstance() {
    delete gGuiInstance;
    gGuiInstance = nullptr;
}

bool Gui::HasInstance() { return gGuiInstance != nullptr; }

void Gui::ReleaseCamera(const Camera* camera) {
    if (gGuiInstance != nullptr && gGuiInstance->_camera == camera) {
        gGuiInstance->_camera = &gGuiInstance->_detachedCamera;
    }
}

bool Gui::AreTexturesNeeded() { return gGuiTexturesNeeded; }

Gui::Gui()
    : _selection(std::make_unique<SelectionRect>()),
      _depthIterator(std::make_unique<CanvasGridIterator>(this, 0)),
      _widthIterator(std::make_unique<CanvasGridIterator>(this, 1)) {
    _camera = &_detachedCamera;
    FieldView::Set(this);
    PerformerModels::Set(_bodies.get());
    _pagePainter = std::make_unique<GuiPagePainter>(this);
    PagePainter::Set(_pagePainter.get());
    wxLogInfo("Gui::Gui()");
}

Gui::~Gui() {
    wxLogInfo("Gui::~Gui()");
    FieldView::Set(nullptr);
    PerformerModels::Set(nullptr);
    PagePainter::Set(nullptr);
    gGuiTexturesNeeded = true;
    // GL names belong to the canvas's context; without it they are gone already.
    if (_glReady && Camera::HasCurrentContext()) {
        for (unsigned int list : {_fieldList, _gridList, _yardTickList, _circleList}) {
            if (list != 0) {
                glDeleteLists(list, 1);
            }
        }
        for (int colour = 0; colour < 5; ++colour) {
            for (int variant = 0; variant < 3; ++variant) {
                if (_marbleTextures[colour * 6 + 3 + variant] != 0) {
                    glDeleteLists(_marbleTextures[colour * 6 + 3 + variant], 1);
                }
            }
        }
        for (unsigned int& texture : _skyboxTextures) {
            if (texture != 0) {
                wxLogTrace("GL", "glDeleteTextures%d %d", 1, int(texture));
                glDeleteTextures(1, &texture);
                texture = 0;
            }
        }
    }
    ClearEquipmentTextures();
}

void Gui::InitGL() {
    ++_fieldGeneration;
    GLExtensions::LookUpMultitexture();
    FieldSettings& settings = GetFieldSettings();
    settings.SetCanvasName("NONE");
    // The field picture's fonts are made when it is first drawn (prv_EnsureFonts).
    _numberFont.reset();
    _labelFont.reset();
    settings.SetUseFloorTexture(false);
    settings.SetFloorTexExtents(1.0f, 1.0f);
    if (gGuiTexturesNeeded) {
        gGuiTexturesNeeded = false;
        CreateTextures();
    }
    settings.SetDefaults();
    if (_fieldList == 0) {
        _yardTickList = glGenLists(1);
        _gridList = glGenLists(1);
        _fieldList = glGenLists(1);
    }
    _lightingType = 40;
    gGuiTexturesNeeded = false;
    _glReady = true;
    prv_Rebuild();
    // The scenery is made when the field is first drawn with it.
}

void Gui::prv_Rebuild() {
    CreateGrid();
    CreateField();
}

void Gui::OnFieldSettingsLoaded(int previousFieldType) {
    const FieldSettings& settings = GetFieldSettings();
    if ((previousFieldType == FieldSettings::kCustom) != (settings.GetFieldType() == FieldSettings::kCustom)) {
        CreateSkyboxTextures();
    }
    if (settings.IsUseFloorTexture()) {
        LoadFloorTexture(settings.GetFloorTextureName());
    }
    prv_Rebuild();
}

void Gui::SetFieldType(int type, bool resetGrid) {
    bool skybox = false;
    const bool valid = GetFieldSettings().SetFieldType(type, resetGrid, &skybox);
    if (skybox) {
        CreateSkyboxTextures();
    }
    if (valid) {
        prv_Rebuild();
    }
}

void Gui::SetFieldSize(float widthFeet, float depthFeet) {
    if (GetFieldSettings().SetFieldSize(widthFeet, depthFeet)) {
        prv_Rebuild();
    }
}

void Gui::SetGridAlignWidthType(int type, bool rebuild) {
    if (!GetFieldSettings().SetGridAlignWidthType(type)) {
        wxLogStatus("Gui::SetGridAlignWidthType: type not changing (%i).", type);
    } else if (rebuild) {
        prv_Rebuild();
    }
}

void Gui::SetGridAlignDepthType(int type, bool rebuild) {
    if (!GetFieldSettings().SetGridAlignDepthType(type)) {
        wxLogStatus("Gui::SetGridAlignDepthType: type not changing (%i).", type);
    } else if (rebuild) {
        prv_Rebuild();
    }
}

void Gui::SetGridAlignWidth(float feet, bool rebuild) {
    GetFieldSettings().SetGridAlignWidth(feet);
    if (rebuild) {
        prv_Rebuild();
    }
}

void Gui::SetGridAlignDepth(float feet, bool rebuild) {
    GetFieldSettings().SetGridAlignDepth(feet);
    if (rebuild) {
        prv_Rebuild();
    }
}

void Gui::SetGridDistanceBetweenMajorLines(float feet, int axis) {
    GetFieldSettings().SetGridDistanceBetweenMajorLines(feet, axis);
    prv_Rebuild();
}

void Gui::SetGridDistanceBetweenMajorLinesByDivisions(int count, int axis) {
    GetFieldSettings().SetGridDistanceBetweenMajorLinesByDivisions(count, axis);
    prv_Rebuild();
}

void Gui::SerGridDivisionsBetweenMajorLines(int divisions, int axis) {
    GetFieldSettings().SetGridDivisionsBetweenMajorLines(divisions, axis);
    prv_Rebuild();
}

void Gui::SetUseFloorTexture(bool use) {
    GetFieldSettings().SetUseFloorTexture(use);
    CreateField();
}

void Gui::SetColourVector(int id, const VECTOR4& colour) {
    GetFieldSettings().SetColourVector(id, colour);
    prv_Rebuild();
}

void Gui::SetColour(int id, wxColour colour) {
    if (GetFieldSettings().SetColour(id, colour)) {
        prv_Rebuild();
    }
}

void Gui::ResetGrassColours() {
    GetFieldSettings().ResetGrassColours();
    prv_Rebuild();
}

void Gui::ResetPaperColours() {
    GetFieldSettings().ResetPaperColours();
    prv_Rebuild();
}

void Gui::SetSelectionType(int type) {
    _selectionType = type;
    if (type < 1150 || type > 1152) {
        wxLogError("Gui::SetSelectionType: Switch Defaulted");
        return;
    }
    if (type == 1151) {
        _selection = std::make_unique<SelectionBez>();
    } else if (type == 1152) {
        _selection = std::make_unique<SelectionDot>(this);
    } else {
        _selection = std::make_unique<SelectionRect>();
    }
}

wxString Gui::GetReadablePosition(const VECTOR3& position, wxString& depthText, bool shortNames) const {
    if (GetFieldSettings().GetFieldType() != FieldSettings::kCustom) {
        return GetFieldSettings().GetReadableFootballPosition(position, depthText, shortNames);
    }
    wxString widthText;
    _widthIterator->GetHumanReadable(position[0], widthText, shortNames);
    depthText.clear();
    _depthIterator->GetHumanReadable(position[1], depthText, shortNames);
    return widthText;
}

namespace {

// Pictures shown pixel for pixel: the sky's sides, the turf overlays and clouds.
const cdz::view::TextureSampling kNearestClamped{GL_CLAMP, GL_NEAREST, GL_NEAREST};

void prv_DeleteTexture(unsigned int& name) {
    if (name != 0) {
        wxLogTrace("GL", "glDeleteTextures%d %d", 1, int(name));
        GLuint n = name;
        glDeleteTextures(1, &n);
        name = 0;
    }
}

bool prv_LoadImage(wxImage& image, const wxString& path, wxBitmapType type = wxBITMAP_TYPE_ANY) {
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
bool prv_LoadBGRA(PicturePreload::MipChain::Level& pixels, const wxString& path, wxBitmapType type) {
    if (PicturePreload::TakeBGRA(path, pixels)) {
        return !pixels.Empty();
    }
    wxImage image;
    if (!prv_LoadImage(image, path, type)) {
        return false;
    }
    pixels = PicturePreload::BuildBGRA(image);
    return true;
}

// Sent as RGBA with an alpha of one everywhere, the texture samples as the RGB one did.
void prv_TexImageBGRA(int level, const PicturePreload::MipChain::Level& pixels) {
    cdz::view::UploadTextureLevel(level, GL_RGBA, pixels.width, pixels.height, GL_BGRA, pixels.Bytes());
}

const char* const kSkyFaceFiles[6] = {"posz.jpg", "negx.jpg", "negz.jpg", "posx.jpg", "posy.jpg", "negy.jpg"};
// The face the 2D views lay below the field.
constexpr int kGroundFace = 5;

wxString prv_SkyboxFolder(int canvasTextureType, bool customField) {
    if (canvasTextureType == 41) {
        return "bitmaps/Skybox/PaperBox/";
    }
    return customField ? "bitmaps/Skybox/IndoorBox/" : "bitmaps/Skybox/GrassBox/";
}

const char* prv_OverlayPath(bool grass) {
    return grass ? "bitmaps/Grass/DiffuseFieldGrass.tga" : "bitmaps/Grass/DiffuseFieldPaper.tga";
}
const char* const kCloudsPath = "bitmaps/Grass/DifClouds.tga";

// A look's chains of sized pictures, 512 pixels down to 1: its lines, then its ground.
struct TurfChain {
    int slot;
    const char* prefix;
    const char* extension;
};
const TurfChain kGrassChains[2] = {{25, "bitmaps/Grass/GrassWhite_", ".bmp"}, {24, "bitmaps/Grass/GrassGreen_", ".bmp"}};
const TurfChain kPaperChains[2] = {{30, "bitmaps/Grass/Paper_", ".png"}, {31, "bitmaps/Grass/PaperBlack_", ".bmp"}};

wxString prv_ChainPath(const TurfChain& chain, int size) {
    return wxString::Format("%s%d%s", chain.prefix, size, chain.extension);
}

// The yard digits: set 0 white (grass), set 1 black (paper).
wxString prv_DigitPath(int set, int digit) {
    return wxString::Format("bitmaps/FieldNumbers/%d_1024%s", digit, set == 0 ? ".png" : "B.png");
}

}  // namespace

std::vector<PicturePreload::Picture> Gui::FirstFramePictures(int canvasTextureType, bool customField) {
    const bool grass = canvasTextureType != 41;
    std::vector<PicturePreload::Picture> pictures;
    // The biggest first: they take longest.
    for (int d = 0; d < 6; ++d) {
        pictures.push_back({prv_DigitPath(grass ? 0 : 1, d), wxBITMAP_TYPE_ANY, true});
    }
    pictures.push_back({prv_OverlayPath(grass), wxBITMAP_TYPE_TGA, false, true});
    pictures.push_back({kCloudsPath, wxBITMAP_TYPE_TGA, false, true});
    for (const TurfChain& chain : grass ? kGrassChains : kPaperChains) {
        for (int size = 512; size >= 1; size /= 2) {
            pictures.push_back({prv_ChainPath(chain, size), wxBITMAP_TYPE_ANY, false, true});
        }
    }
    pictures.push_back({prv_SkyboxFolder(canvasTextureType, customField) + kSkyFaceFiles[kGroundFace],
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
        const wxString sky = prv_SkyboxFolder(GetCanvasTextureType(), GetFieldSettings().GetFieldType() == FieldSettings::kCustom);
        prv_LoadSkyFace(sky, kGroundFace);
        for (int face = 0; face < 6; ++face) {
            if (face == kGroundFace) {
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
        prv_SkyboxFolder(GetCanvasTextureType(), GetFieldSettings().GetFieldType() == FieldSettings::kCustom);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 6; ++i) {
        prv_LoadSkyFace(folder, i);
    }
}

void Gui::prv_LoadSkyFace(const wxString& folder, int face) {
    const wxString path = folder + kSkyFaceFiles[face];
    PicturePreload::MipChain::Level pixels;
    if (!prv_LoadBGRA(pixels, path, wxBITMAP_TYPE_JPEG)) {
        wxLogError("Gui::CreateSkyboxTextures: UNABLE TO LOAD Skybox file: %s", path);
        return;
    }
    prv_DeleteTexture(_skyboxTextures[face]);
    _skyboxTextures[face] = cdz::view::PrepareTexture(0, kNearestClamped);
    prv_TexImageBGRA(0, pixels);
}

void Gui::prv_Defer(unsigned int group, std::function<void()> load) {
    _deferredPictures.push_back({group, std::move(load)});
}

void Gui::prv_DropDeferred(unsigned int groups) {
    std::erase_if(_deferredPictures, [groups](const DeferredPicture& picture) { return (picture.group & groups) != 0; });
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
    if (!prv_LoadImage(image, path)) {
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
    if (!prv_LoadImage(image, path)) {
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
    if (!prv_LoadBGRA(pixels, path, type)) {
        wxLogError("Gui::CreateGLTexture could not load texture %s", path);
        return false;
    }
    texture = cdz::view::PrepareTexture(0, kNearestClamped);
    wxLogInfo("Gui::CreateGLTexture image %s loaded successfully", path);
    prv_TexImageBGRA(0, pixels);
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
    if (clouds && !CreateRGBGLTexture(_fieldTextures[29], kCloudsPath, wxBITMAP_TYPE_TGA)) {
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
        if (!CreateRGBGLTexture(_fieldTextures[slot], prv_OverlayPath(grass), wxBITMAP_TYPE_TGA)) {
            wxLogError("Diffuse field texture did not load");
        }
        return;
    }
    const TurfChain& chain = (grass ? kGrassChains : kPaperChains)[step - 1];
    _fieldTextures[chain.slot] = cdz::view::PrepareTexture(0, {0, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR});
    for (int level = 0, size = 512; size >= 1; ++level, size /= 2) {
        PicturePreload::MipChain::Level pixels;
        // Each level must be the size its level asks for, or the texture is incomplete.
        if (!prv_LoadBGRA(pixels, prv_ChainPath(chain, size), wxBITMAP_TYPE_ANY) || pixels.width != size ||
            pixels.height != size) {
            wxLogError("Gui::CreateGrassTextures: no picture of %d pixels for %s", size, chain.prefix);
            break;
        }
        prv_TexImageBGRA(level, pixels);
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
    const wxString path = prv_DigitPath(set, d);
    PicturePreload::MipChain chain;
    if (!PicturePreload::TakeMipChain(path, chain)) {
        wxImage image;
        if (prv_LoadImage(image, path)) {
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

void Gui::CreateEquipmentTextures() {
    const wxString path = "bitmaps/Equipment/Equipment.cfg";
    wxFFileInputStream file(path, "rb");
    if (!file.IsOk()) {
        wxLogTrace("GL", "Gui::CreateEquipmentTextures Failed to open Equipment configuration file '%s'.", path);
        return;
    }
    std::string content;
    char buffer[4096];
    while (!file.Eof()) {
        file.Read(buffer, sizeof buffer);
        content.append(buffer, file.LastRead());
        if (file.GetLastError() != wxSTREAM_NO_ERROR && file.GetLastError() != wxSTREAM_EOF) {
            wxLogError("Error while reading from the Equipment configuration file '%s'", path);
            return;
        }
    }
    std::unique_ptr<EquipmentTexture> pending;
    EquipmentTexture* current = nullptr;
    wxString picture;
    // The performers draw an entry's picture: it is loaded when one is first drawn.
    const bool withPictures = Camera::HasCurrentContext();
    std::size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < content.size()) {
        const std::size_t feed = content.find('\n', lineStart);
        // A last line without its line feed is not a whole line: it is left out.
        if (feed == std::string::npos) {
            break;
        }
        const std::string line = content.substr(lineStart, feed - lineStart + 1);
        lineStart = feed + 1;
        ++lineNumber;
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] == '\n' || line[at] == '\r' || line[at] == '#') {
            continue;
        }
        const std::size_t keyEnd = line.find_first_of(" =\t\r\n", at);
        const std::string key = line.substr(at, keyEnd - at);
        at = line.find_first_not_of(" \t", keyEnd);
        auto invalid = [&] { std::cerr << path << "(" << lineNumber << "): Invalid syntax." << std::endl; };
        if (at == std::string::npos || line[at] != '=') {
            invalid();
            return;
        }
        const std::size_t valueStart = line.find_first_not_of(" \t", at + 1);
        std::string value;
        if (valueStart != std::string::npos) {
            value = line.substr(valueStart, line.find_first_of("\r\n", valueStart) - valueStart);
        }
        const wxString text = wxString::FromUTF8(value);
        auto number = [&](double fallback) {
            double result = 0.0;
            return text.ToCDouble(&result) ? result : fallback;
        };
        if (key == "DrillEnum") {
            pending = std::make_unique<EquipmentTexture>();
            current = pending.get();
            long id = 0;
            const std::size_t digits = value.find_first_not_of("0123456789");
            wxString(value.substr(0, digits)).ToLong(&id);
            current->SetId(static_cast<int>(id));
            picture.clear();
            continue;
        }
        if (key != "name" && key != "path" && key != "materialPath" && key != "root1" && key != "root2" &&
            key != "scale" && key != "width" && key != "height") {
            invalid();
            return;
        }
        if (current == nullptr) {
            continue;  // no record to belong to
        }
        if (key == "name") {
            current->SetName(text);
        } else if (key == "path") {
            picture = text;
        } else if (key == "materialPath") {
            current->SetMaterialPath(text);
        } else if (key == "root1") {
            current->SetRoot(0, text);
        } else if (key == "root2") {
            current->SetRoot(1, text);
        } else if (key == "scale") {
            current->SetScale(static_cast<float>(number(1.0)));
        } else if (key == "width") {
            current->SetWidth(static_cast<float>(number(1.0)));
        } else if (key == "height") {
            current->SetHeight(static_cast<float>(number(1.0)));
            // A record becomes an entry with its "height" line.
            if (pending != nullptr) {
                if (withPictures) {
                    pending->SetPicturePath(picture);
                }
                _equipmentTextures.push_back(std::move(pending));
            }
        }
    }
}

void Gui::ClearFloorTexture() {
    ++_fieldGeneration;
    GetFieldSettings().SetFloorTextureName(wxString());
    prv_DeleteTexture(_fieldTextures[26]);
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

wxString Gui::GetCharacterMarkerName(const wxString& text) {
    if (text.empty()) {
        return "ast.png";
    }
    const wxUniChar c = text[0];
    const wxString first(c);
    double number = 0.0;
    wxString name;
    if (first.ToCDouble(&number) || first == "+" || first == "-" || (c >= 'A' && c <= 'Z')) {
        name = first;
    } else if (c >= 'a' && c <= 'z') {
        name = first + first;
    } else {
        static const std::pair<char, const char*> kWords[] = {{'&', "and"}, {'*', "ast"}, {'@', "at"},  {'^', "crt"},
                                                              {'$', "dlr"}, {'!', "ex"},  {'(', "lbr"}, {'%', "per"},
                                                              {'#', "pnd"}, {'.', "prd"}, {')', "rbr"}};
        name = "ast";
        for (const auto& [symbol, word] : kWords) {
            if (c == symbol) {
                name = word;
            }
        }
    }
    return name + ".png";
}

bool Gui::LoadFloorTexture(wxString path) {
    ++_fieldGeneration;
    if (!prv_FindMovedFile(path)) {
        return false;
    }
    wxImage image;
    VECTOR2 extent;
    if (!LoadAndSizeTextureForGL(path, image, extent)) {
        return false;
    }
    {
        wxLogNull quiet;
        wxImage full(path);
        _floorBitmap = full.IsOk() ? wxBitmap(full) : wxBitmap();
    }
    ClearFloorTexture();
    FieldSettings& settings = GetFieldSettings();
    settings.SetFloorTextureName(path);
    settings.SetFloorTexExtents(extent[0], extent[1]);
    if (!_glReady) {
        return true;
    }
    _fieldTextures[26] = cdz::view::UploadImage(0, image, cdz::view::ImageChannels::RGB);
    return true;
}

bool Gui::prv_FindMovedFile(wxString& path) {
    cdz::misc::FixPathSeparators(path);
    if (wxFileExists(path)) {
        return true;
    }
    const wxFileName name(path);
    const wxString inCanvases = cdz::misc::GetCanvasesDir(true) + name.GetFullName();
    if (!name.GetFullName().empty() && wxFileExists(inCanvases)) {
        path = inCanvases;
        return true;
    }
    return cdz::misc::LocateMissingFile(path);
}

bool Gui::ChooseAndLoadField(wxWindow* parent) {
    const wxString path = PromptService::Get().ChooseFile(
        parent, _("Choose a Canvas to open"), cdz::misc::GetCanvasesDir(true), wxEmptyString,
        _("Cadenzia Canvas (*.cnv)|*.cnv|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return !path.empty() && LoadField(path, parent);
}

bool Gui::LoadField(wxString path, wxWindow* parent) {
    wxLogStatus("Gui::LoadField(path=%s)", path);
    if (!prv_FindMovedFile(path)) {
        SetCanvasName("NONE");
        return false;
    }
    wxFileName name(path);
    name.MakeAbsolute();
    const wxString fullPath = name.GetFullPath();
    wxString message;
    try {
        std::ifstream in(fullPath.fn_str(), std::ios::binary);
        if (!in) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
        }
        cdz::files::CheckedTextIArchive archive(in);
        archive >> *this;
    } catch (const boost::archive::archive_exception& e) {
        wxLogError("Gui::LoadField EXCEPTION CAUGHT WHILE LOADING, errorcode=%li, errorDesc=%s", long(e.code),
                   e.what());
        message = _("Could not load the canvas file. It is not the right type or it is corrupt. ") + fullPath + "\n" +
                  wxString::Format("Error code %li: %s", long(e.code), e.what());
    } catch (const std::exception& e) {
        message = _("An unknown Error occurred while trying to load the file ") + fullPath +
                  _(". It is not the right type or it is corrupt. ");
        wxLogError("%s (%s)", message, e.what());
    }
    if (!message.empty()) {
        PromptService::Get().ShowMessage(message, _("Cadenzia Error"), wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP,
                                         parent);
        return false;
    }
    SetCanvasName(fullPath);
    return true;
}

bool Gui::SaveFieldAs(wxWindow* parent) {
    const wxString chosen = PromptService::Get().ChooseFile(
        parent, _("Save Field As"), cdz::misc::GetCanvasesDir(true), wxEmptyString,
        _("Cadenzia Field (*.cnv)|*.cnv|All Files (*.*)|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chosen.empty()) {
        return false;
    }
    wxString path = chosen;
    if (wxFileName(path).GetExt() != "cnv") {
        path += ".cnv";
    }
    return SaveField(path.utf8_string());
}

bool Gui::SaveField(const std::string& path) {
    wxFileName name(wxString::FromUTF8(path));
    name.MakeAbsolute();
    const wxString fullPath = name.GetFullPath();
    const wxString partPath = fullPath + ".part";
    bool written = false;
    try {
        std::ofstream out(partPath.fn_str());
        {
            cdz::files::TextOArchive archive(out);
            archive << static_cast<const Gui&>(*this);
        }
        out.close();
        written = out.good();
    } catch (const std::exception& e) {
        wxLogError("Gui::SaveField could not write %s: %s", fullPath, e.what());
    }
    if (!written || !wxRenameFile(partPath, fullPath, true)) {
        wxRemoveFile(partPath);
        wxLogError("Gui::SaveField could not save %s", fullPath);
        PromptService::Get().ShowMessage(_("Could not save the canvas file ") + fullPath, _("Cadenzia Error"),
                                         wxOK | wxICON_ERROR | wxCENTRE, nullptr);
        return false;
    }
    SetCanvasName(fullPath);
    return true;
}

void Gui::prv_EnsureFonts() {
    if (_numberFont == nullptr) {
        _numberFont = std::make_unique<wxFont>(cdz::view::AtPixelHeight(wxFont(wxFontInfo().Family(wxFONTFAMILY_SWISS).Bold()), 80));
    }
    if (_labelFont == nullptr) {
        _labelFont = std::make_unique<wxFont>(cdz::view::AtPixelHeight(wxFont(wxFontInfo().Family(wxFONTFAMILY_SWISS).Bold()), 28));
    }
}

void Gui::DrawCanvasImage(wxDC* dc, bool pdf) {
    prv_EnsureFonts();
    const FieldSettings& settings = GetFieldSettings();
    const float fieldWidth = settings.GetHalfWidth() * 200.0f;
    const float fieldDepth = settings.GetHalfDepth() * 200.0f;
    const float majorDepth = settings.GetMajorDistance(1) * 10.0f;
    _canvasImageOffset[0] = static_cast<int>(fieldWidth / 2.0f);
    _canvasImageOffset[1] = static_cast<int>(fieldDepth / 2.0f + majorDepth);

    const bool textured = GlobalSettings::Instance()->IsCanvasTexturesEnabled();
    if (settings.IsUseFloorTexture() && textured && _floorBitmap.IsOk() && _floorBitmap.GetWidth() > 0 &&
        _floorBitmap.GetHeight() > 0) {
        double sx = 1.0, sy = 1.0;
        dc->GetUserScale(&sx, &sy);
        const double fx = fieldWidth / _floorBitmap.GetWidth();
        const double fy = fieldDepth / _floorBitmap.GetHeight();
        dc->SetUserScale(sx * fx, sy * fy);
        dc->DrawBitmap(_floorBitmap, 0, static_cast<wxCoord>(majorDepth / fy), false);
        dc->SetUserScale(sx, sy);
    }
    if (GlobalSettings::Instance()->GetCurrentDisplaySettings().IsShowGrid()) {
        prv_DrawImageGrid(dc, pdf, fieldWidth, fieldDepth);
    }
    if (settings.GetFieldType() != FieldSettings::kCustom) {
        prv_DrawImageMarkings(dc, pdf, fieldWidth, fieldDepth);
    }
    const wxColour marking = settings.GetColour(411);
    dc->SetPen(wxPen(marking, settings.GetBorderWidth()));
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawRectangle(0, static_cast<wxCoord>(majorDepth), static_cast<wxCoord>(fieldWidth),
                      static_cast<wxCoord>(fieldDepth));
    dc->SetTextForeground(marking);

    wxFont font = cdz::misc::IsChineseLocale() ? wxFont(wxFontInfo(20).FaceName("STSongStd-Light-Acro")) : *_labelFont;
    dc->SetFont(cdz::view::AtPixelHeight(font, settings.GetFieldType() == FieldSettings::kCustom ? 15 : 45));
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int x0 = _canvasImageOffset[0];
    cdz::misc::DrawTextCentred(dc, _("Front"), wxPoint(x0, static_cast<int>(2 * majorDepth + fieldDepth)), pdf);
    const wxString back = _("Back");
    cdz::misc::DrawTextCentred(dc, back, wxPoint(x0, -dc->GetTextExtent(back).GetHeight()), pdf);
}

void Gui::prv_DrawImageGrid(wxDC* dc, bool pdf, float fieldWidth, float fieldDepth) {
    const FieldSettings& settings = GetFieldSettings();
    const float majorWidth = settings.GetMajorDistance(0) * 10.0f;
    const float majorDepth = settings.GetMajorDistance(1) * 10.0f;
    const int divisions = settings.GetDivisions(0);
    const float minorWidth = divisions == 0 ? 0.0f : majorWidth / divisions;
    const bool custom = settings.GetFieldType() == FieldSettings::kCustom;
    auto px = [](float v) { return static_cast<wxCoord>(v); };
    // Lines of the settings as they are now, not of the last drawn grid.
    _depthIterator->Calculate();
    _widthIterator->Calculate();
    dc->SetBrush(*wxBLACK_BRUSH);
    dc->SetPen(wxPen(settings.GetColour(413), 1));
    while (_depthIterator->HasNextSmall()) {
        const float y = _depthIterator->GetNextSmallOnImage();
        dc->DrawLine(px(-majorWidth), px(y), px(fieldWidth + majorWidth), px(y));
    }
    while (_widthIterator->HasNextSmall()) {
        const float x = _widthIterator->GetNextSmallOnImage();
        dc->DrawLine(px(x), 0, px(x), px(2 * majorDepth + fieldDepth));
    }
    dc->SetPen(wxPen(settings.GetColour(412), 4));
    if (custom) {
        dc->SetFont(*_labelFont);
    }
    while (_widthIterator->HasNext()) {
        const float x = _widthIterator->GetNextOnImage();
        dc->DrawLine(px(x), 0, px(x), px(2 * majorDepth + fieldDepth));
        wxString label;
        if (custom && (_widthIterator->GetGridMarkerPruned(label), !label.empty())) {
            const wxSize size = dc->GetTextExtent(label);
            const int w = size.GetWidth();
            const int h = size.GetHeight();
            cdz::misc::DrawTextAt(dc, label, wxPoint(px(x) - w / 2, px(fieldDepth + 2 * majorDepth) + h - h / 2), pdf);
            cdz::misc::DrawRotatedTextAt(dc, label, wxPoint(px(x) + w / 2, -(h - h / 2)), 180.0, pdf);
        }
    }
    while (_depthIterator->HasNext()) {
        const float y = _depthIterator->GetNextOnImage();
        dc->DrawLine(px(-majorWidth), px(y), px(fieldWidth + majorWidth), px(y));
        wxString label;
        if (custom && (_depthIterator->GetGridMarkerPruned(label), !label.empty())) {
            const wxSize size = dc->GetTextExtent(label);
            const int w = size.GetWidth();
            const int h = size.GetHeight();
            cdz::misc::DrawTextAt(dc, label, wxPoint(-w - px(majorWidth + minorWidth), px(y) - h / 2), pdf);
            cdz::misc::DrawRotatedTextAt(
                dc, label, wxPoint(px(fieldWidth + majorWidth + minorWidth) + w, px(y) + h / 2), 180.0, pdf);
        }
    }
}

void Gui::prv_DrawImageMarkings(wxDC* dc, bool pdf, float fieldWidth, float fieldDepth) {
    const FieldSettings& settings = GetFieldSettings();
    const float majorDepth = settings.GetMajorDistance(1) * 10.0f;
    struct HashRows {
        int type;
        float upper, lower;
    };
    static const HashRows kRows[] = {{417, 600, 1000}, {418, 533.3f, 1066.6f}, {420, 600, 975},
                                     {421, 525, 1050}, {422, 720, 1230},       {423, 709, 893}};
    float upper = 600, lower = 1000;
    for (const HashRows& rows : kRows) {
        if (rows.type == settings.GetFieldType()) {
            upper = rows.upper;
            lower = rows.lower;
        }
    }
    const float hu = majorDepth + upper;
    const float hl = majorDepth + lower;
    const float tick = majorDepth / 3.0f;
    auto px = [](float v) { return static_cast<wxCoord>(v); };
    const wxColour marking = settings.GetColour(411);
    dc->SetPen(wxPen(marking, 5));
    for (float x = 300.0f; x <= fieldWidth - 300.0f; x += 150.0f) {
        dc->DrawLine(px(x - 37.5f), px(hu), px(x + 37.5f), px(hu));
        dc->DrawLine(px(x - 37.5f), px(hl), px(x + 37.5f), px(hl));
        dc->DrawLine(px(x), px(majorDepth), px(x), px(majorDepth + fieldDepth));
        if (x < fieldWidth - 300.0f) {
            for (int j = 1; j <= 4; ++j) {
                const float u = x + 30.0f * j;
                dc->DrawLine(px(u), px(majorDepth), px(u), px(majorDepth + tick));
                dc->DrawLine(px(u), px(majorDepth + fieldDepth), px(u), px(majorDepth + fieldDepth - tick));
                dc->DrawLine(px(u), px(hu), px(u), px(hu - tick));
                dc->DrawLine(px(u), px(hl), px(u), px(hl + tick));
            }
        }
    }
    const wxFont numbers = cdz::view::AtPixelHeight(*_numberFont, pdf ? 110 : 80);
    dc->SetFont(numbers);
    dc->SetTextForeground(settings.GetColour(425));
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int n = 50; n >= 0; n -= 5) {
        const wxString text = wxString::Format("%d", n);
        wxCoord w = 0, h = 0, descent = 0, leading = 0;
        dc->GetTextExtent(text, &w, &h, &descent, &leading, &numbers);
        const int lowerRow = px(fieldDepth - 283.0f + majorDepth);
        const int upperRow = px(majorDepth + 283.0f) + leading;
        const int left = 300 + 30 * n;
        for (int xn : {left, px(fieldWidth) - left}) {
            cdz::misc::DrawTextAt(dc, text, wxPoint(xn - w / 2, lowerRow), pdf);
            cdz::misc::DrawRotatedTextAt(dc, text, wxPoint(xn + w / 2, upperRow), 180.0, pdf);
        }
    }
    dc->SetPen(wxPen(marking, 1));
    dc->SetBrush(wxBrush(marking));
    const int x0 = _canvasImageOffset[0];
    const int y0 = _canvasImageOffset[1];
    const wxPoint first[4] = {wxPoint(x0 - 30, y0 - 20), wxPoint(px(x0 - 17.5f), y0 - 15), wxPoint(x0 + 30, y0 + 20),
                              wxPoint(px(x0 + 17.5f), y0 + 15)};
    const wxPoint second[4] = {wxPoint(x0 - 30, y0 + 20), wxPoint(px(x0 - 17.5f), y0 + 15), wxPoint(x0 + 30, y0 - 20),
                               wxPoint(px(x0 + 17.5f), y0 - 15)};
    dc->DrawPolygon(4, first, 0, 0, wxODDEVEN_RULE);
    dc->DrawPolygon(4, second, 0, 0, wxODDEVEN_RULE);
}

int Gui::GetCanvasTextureType() {
    return GlobalSettings::Instance()->GetCurrentDisplaySettings().GetCanvasTextureType();
}

namespace {

void prv_Colour(const VECTOR4& c) { glColor4f(c[0], c[1], c[2], c[3]); }

// A quad given as four corners with their texture coordinates, in drawing order.
void prv_Quad(const float (&corners)[4][4]) {
    glBegin(GL_QUADS);
    for (const auto& c : corners) {
        glTexCoord2f(c[2], c[3]);
        glVertex3f(c[0], c[1], 0.0f);
    }
    glEnd();
}

}  // namespace

void Gui::CreateField() {
    ++_fieldGeneration;
    if (!_glReady || _fieldList == 0) {
        return;
    }
    const int textureType = GetCanvasTextureType();
    if (textureType != 40 && textureType != 41) {
        wxLogError("Gui::CreateField Canvas texture display is neither grass nor Paper");
        return;
    }
    // The look's pictures are in the lists compiled below: any still waiting load first.
    prv_EnsurePictures(textureType == 40 ? kGrassTurf | kWhiteDigits : kPaperTurf | kBlackDigits);
    const FieldSettings& settings = GetFieldSettings();
    const VECTOR4* colours = settings.GetColourSet(textureType)._colours;
    const bool textured = GlobalSettings::Instance()->IsCanvasTexturesEnabled();
    const unsigned int lineTexture = _fieldTextures[textureType == 40 ? 25 : 31];
    prv_CompileYardTick(colours, lineTexture, textured);

    glNewList(_fieldList, GL_COMPILE);
    for (int pass = 0; pass < 3; ++pass) {
        glPushMatrix();
        glEnable(GL_BLEND);
        prv_DrawFieldPass(pass, colours, textureType, textured);
        if (pass == 1) {
            DrawGrid();
            if (settings.GetFieldType() != FieldSettings::kCustom) {
                prv_DrawMarkings(colours, lineTexture, textureType == 40 ? 0 : 6, textured);
            }
        }
        glPopMatrix();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glEndList();
}

void Gui::prv_CompileYardTick(const VECTOR4* colours, unsigned int lineTexture, bool textured) {
    glNewList(_yardTickList, GL_COMPILE);
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, lineTexture);
    }
    prv_Colour(colours[2]);
    prv_Quad({{-0.025f, 0, 0, 0}, {0.025f, 0, 0.125f, 0}, {0.025f, -0.2f, 0.125f, 0.5f}, {-0.025f, -0.2f, 0, 0.5f}});
    if (textured) {
        glDisable(GL_TEXTURE_2D);
    }
    glEndList();
}

void Gui::prv_DrawFieldPass(int pass, const VECTOR4* colours, int textureType, bool textured) {
    const FieldSettings& settings = GetFieldSettings();
    const float w = settings.GetHalfWidth() * settings.GetScale();
    const float d = settings.GetHalfDepth() * settings.GetScale();
    const bool custom = settings.GetFieldType() == FieldSettings::kCustom;
    const VECTOR4 white(1.0f, 1.0f, 1.0f, 1.0f);
    // An opaque base (the floor picture, or plain colour) is laid once: drawn again in
    // the later passes it would cover the grid and markings of the middle one.
    const bool opaqueBase = (settings.IsUseFloorTexture() && textured) || !textured || custom;
    if (opaqueBase && pass != 0) {
        return;
    }
    // With a second texture unit the first overlay darkens the base in the same
    // pass, which saves the software renderer a blended pass over the field. An
    // opaque base gives the same picture either way.
    const bool mergedOverlay = GLExtensions::ActiveTexture() != nullptr && colours[0][3] >= 1.0f;
    if (settings.IsUseFloorTexture() && textured) {
        const float s = settings.GetFloorTexExtentS();
        const float t = settings.GetFloorTexExtentT();
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glBindTexture(GL_TEXTURE_2D, _fieldTextures[26]);
        prv_Colour(white);
        prv_Quad({{-w, d, 0, 0}, {-w, -d, 0, t}, {w, -d, s, t}, {w, d, s, 0}});
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    if (!textured || custom) {
        prv_Colour(colours[0]);
        prv_Quad({{-w, d, 0, 0}, {-w, -d, 0, 0}, {w, -d, 0, 0}, {w, d, 0, 0}});
    } else if (pass == 0) {
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glBindTexture(GL_TEXTURE_2D, _fieldTextures[textureType == 40 ? 24 : 30]);
        prv_Colour(colours[0]);
        if (mergedOverlay) {
            prv_BeginOverlayUnit(_fieldTextures[textureType == 40 ? 27 : 28], w, d);
        }
        prv_Quad({{-w, d, 0, 0}, {-w, -d, 0, 42.67f}, {w, -d, 96, 42.67f}, {w, d, 96, 0}});
        if (mergedOverlay) {
            prv_EndOverlayUnit();
        }
    } else if (pass == 1 && mergedOverlay) {
        // Laid with the base in the first pass.
        glEnable(GL_TEXTURE_2D);
    } else {
        // The overlays darken what lies below them.
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, _fieldTextures[pass == 2 ? 29 : (textureType == 40 ? 27 : 28)]);
        const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        prv_Colour(white);
        prv_Quad({{-w, d, 0, 0}, {-w, -d, 0, 1}, {w, -d, 1, 1}, {w, d, 1, 0}});
    }
    if (textured && !custom) {
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        const float white4[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glMaterialfv(GL_FRONT, GL_DIFFUSE, white4);
        glMaterialfv(GL_FRONT, GL_SPECULAR, white4);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void Gui::prv_BeginOverlayUnit(unsigned int texture, float w, float d) {
    GLExtensions::ActiveTexture()(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The overlay spans the field once: (0, 0) at its back left corner, (1, 1) at its front right.
    const float planeS[4] = {0.5f / w, 0.0f, 0.0f, 0.5f};
    const float planeT[4] = {0.0f, -0.5f / d, 0.0f, 0.5f};
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    GLExtensions::ActiveTexture()(GL_TEXTURE0_ARB);
}

void Gui::prv_EndOverlayUnit() {
    GLExtensions::ActiveTexture()(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
    GLExtensions::ActiveTexture()(GL_TEXTURE0_ARB);
}

void Gui::prv_DrawMarkings(const VECTOR4* colours, unsigned int lineTexture, int firstDigitList, bool textured) {
    const FieldSettings& settings = GetFieldSettings();
    const float w = settings.GetHalfWidth() * settings.GetScale();
    const float d = settings.GetHalfDepth() * settings.GetScale();
    const float hash = settings.GetHashOffset();
    // Each kind of marking goes out as one batch of quads: a primitive per line
    // costs the software renderer more than the pixels it covers.
    auto lineStyle = [&] {
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, lineTexture);
        }
        prv_Colour(colours[1]);
    };
    auto corner = [](float x, float y, float s, float t) {
        glTexCoord2f(s, t);
        glVertex3f(x, y, 0.0f);
    };
    auto lineAcross = [&](float x) {
        corner(x - 0.025f, d, 0, 0);
        corner(x + 0.025f, d, 0.125f, 0);
        corner(x + 0.025f, -d, 0.125f, 42.67f);
        corner(x - 0.025f, -d, 0, 42.67f);
    };
    // End lines stay at the football field's goal ends whatever its size; then the sidelines.
    lineStyle();
    glBegin(GL_QUADS);
    for (float x : {-18.0f, 18.0f}) {
        lineAcross(x);
    }
    for (float y : {-d, d}) {
        corner(-w - 0.025f, y + 0.025f, 0, 0);
        corner(w + 0.025f, y + 0.025f, 96, 0);
        corner(w + 0.025f, y - 0.025f, 96, 0.125f);
        corner(-w - 0.025f, y - 0.025f, 0, 0.125f);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    // Yard lines every five yards, then their hash marks and the one-yard ticks
    // between them (the tick list's quad, placed).
    lineStyle();
    glBegin(GL_QUADS);
    for (int step = 0; step <= 20; ++step) {
        lineAcross(-15.0f + 1.5f * step);
    }
    glEnd();
    prv_Colour(colours[2]);
    glBegin(GL_QUADS);
    for (int step = 0; step <= 20; ++step) {
        const float g = -15.0f + 1.5f * step;
        for (float y : {hash, -hash}) {
            corner(g - 0.2f, y + 0.05f, 0, 0);
            corner(g + 0.2f, y + 0.05f, 1, 0);
            corner(g + 0.2f, y - 0.05f, 1, 0.25f);
            corner(g - 0.2f, y - 0.05f, 0, 0.25f);
        }
        if (step == 20) {
            break;
        }
        for (int j = 1; j <= 4; ++j) {
            const float x = g + 0.3f * j;
            for (float y : {d - 0.05f, hash + 0.15f, -hash + 0.05f, -(d - 0.25f)}) {
                corner(x - 0.025f, y, 0, 0);
                corner(x + 0.025f, y, 0.125f, 0);
                corner(x + 0.025f, y - 0.2f, 0.125f, 0.5f);
                corner(x - 0.025f, y - 0.2f, 0, 0.5f);
            }
        }
    }
    glEnd();
    // The centre cross, then the yard numbers in the colour it leaves.
    prv_Colour(colours[1]);
    glPushMatrix();
    for (float angle : {45.0f, -90.0f}) {
        glRotatef(angle, 0.0f, 0.0f, 1.0f);
        prv_Quad(
            {{-0.025f, 0.4f, 0, 0}, {0.025f, 0.4f, 0.125f, 0}, {0.025f, -0.4f, 0.125f, 2}, {-0.025f, -0.4f, 0, 2}});
    }
    glPopMatrix();
    if (textured) {
        glDisable(GL_TEXTURE_2D);
    }
    // The yard numbers: a "0" right of every tenth yard line and the tens digit left
    // of it, on both halves of the field, once turned for the far side. The digit
    // lists' quads go out in one batch per digit picture.
    struct Placement {
        float x, y;
        bool turned;
    };
    std::vector<Placement> placements[6];
    for (int step = 0; step <= 10; ++step) {
        const float h = -15.0f + 3.0f * step;
        const int n = static_cast<int>(std::lround((15.0f - std::fabs(h)) / 3.0f));
        for (bool turned : {true, false}) {
            placements[0].push_back({h + 0.4f, -5.9f, turned});
            placements[n].push_back({h + 0.4f - 0.48f, -5.9f, turned});
        }
    }
    glEnable(GL_TEXTURE_2D);
    for (int digit = 0; digit < 6; ++digit) {
        if (placements[digit].empty() || !_digitLoaded[firstDigitList + digit]) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, _fieldTextures[12 + firstDigitList + digit]);
        glBegin(GL_QUADS);
        for (const Placement& p : placements[digit]) {
            const float sign = p.turned ? -1.0f : 1.0f;
            auto digitCorner = [&](float x, float y, float s, float t) {
                glTexCoord2f(s, t);
                glVertex3f(sign * (p.x + x), sign * (p.y + y), 0.0f);
            };
            digitCorner(-0.3f, 0.6f, 0, 0);
            digitCorner(-0.3f, 0, 0, 0.8f);
            digitCorner(0, 0, 0.8f, 0.8f);
            digitCorner(0, 0.6f, 0.8f, 0);
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

void Gui::CreateGrid() {
    ++_fieldGeneration;
    if (!_glReady) {
        return;
    }
    if (!glIsList(_gridList)) {
        wxLogWarning("Gui::CreateGrid: _gridList is NOT valid.");
        return;
    }
    wxLogInfo("Gui::CreateGrid: _gridList is valid.");
    const FieldSettings& settings = GetFieldSettings();
    const float scale = settings.GetScale();
    const float w = settings.GetHalfWidth() * scale;
    const float d = settings.GetHalfDepth() * scale;
    const float mx = settings.GetMajorDistance(0) * 0.1f * scale;
    const float my = settings.GetMajorDistance(1) * 0.1f * scale;
    const float ex = w + mx;
    const float ey = d + my;
    const float lx = w + mx / 2.0f;
    const float ly = d + my / 2.0f;
    const VECTOR4* colours = settings.GetColourSet(GetCanvasTextureType())._colours;
    const bool custom = settings.GetFieldType() == FieldSettings::kCustom;
    if (custom) {
        prv_LoadGridLabelMarkers();
        if (_labelGlyphs == nullptr) {
            _labelGlyphs = std::make_unique<GLBitmapFont>();
        }
    }

    glNewList(_gridList, GL_COMPILE);
    glPushMatrix();
    _depthIterator->Calculate();
    _widthIterator->Calculate();
    if (GlobalSettings::Instance()->GetCurrentDisplaySettings().IsShowGrid()) {
        glLineWidth(1.0f);
        prv_Colour(colours[4]);
        glBegin(GL_LINES);
        while (_depthIterator->HasNextSmall()) {
            const float y = _depthIterator->GetNextSmall();
            glVertex3f(ex, y, 0.0f);
            glVertex3f(-ex, y, 0.0f);
        }
        while (_widthIterator->HasNextSmall()) {
            const float x = _widthIterator->GetNextSmall();
            glVertex3f(x, ey, 0.0f);
            glVertex3f(x, -ey, 0.0f);
        }
        glEnd();
        glLineWidth(2.0f);
        // The major lines of an axis go out as one batch, then their labels.
        for (CanvasGridIterator* iterator : {_depthIterator.get(), _widthIterator.get()}) {
            const bool depth = iterator == _depthIterator.get();
            std::vector<std::pair<float, wxString>> lines;
            while (iterator->HasNext()) {
                lines.emplace_back(iterator->GetNext(), wxString());
                if (custom) {
                    iterator->GetGridMarkerPruned(lines.back().second);
                }
            }
            prv_Colour(colours[3]);
            glBegin(GL_LINES);
            for (const auto& line : lines) {
                glVertex3f(depth ? ex : line.first, depth ? line.first : ey, 0.0f);
                glVertex3f(depth ? -ex : line.first, depth ? line.first : -ey, 0.0f);
            }
            glEnd();
            for (const auto& [at, label] : lines) {
                prv_DrawGridLabel(label, depth ? lx : at, depth ? at : ly);
                prv_DrawGridLabel(label, depth ? -lx : at, depth ? at : -ly);
            }
        }
        glLineWidth(1.0f);
    }
    glPopMatrix();
    glEndList();
}

// Grid labels in white, centred on their point, written with the marker pictures.
void Gui::prv_DrawGridLabel(const wxString& label, float x, float y) {
    if (label.empty()) {
        return;
    }
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawGLChars(label);
    glPopMatrix();
}

void Gui::prv_LoadGridLabelMarkers() {
    for (CanvasGridIterator* iterator : {_depthIterator.get(), _widthIterator.get()}) {
        iterator->Calculate();
        while (iterator->HasNext()) {
            iterator->GetNext();
            wxString label;
            iterator->GetGridMarkerPruned(label);
            for (const wxUniChar c : label) {
                GetCharacterMarker(wxString(c));
            }
        }
    }
}

void Gui::DrawGrid() { glCallList(_gridList); }

void Gui::DrawSkybox(unsigned int renderMode) {
    if (renderMode != GL_RENDER || _camera == nullptr) {
        return;
    }
    auto beginFaces = [] {
        glPushAttrib(GL_ENABLE_BIT);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    };
    if (_camera->GetMode() != cdz::kView3D) {
        float projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        beginFaces();
        glBindTexture(GL_TEXTURE_2D, _skyboxTextures[5]);
        // The picture maps (x, y) of the view to (s, t) = ((1 - y) / 2, (1 + x) / 2).
        auto band = [](float x0, float y0, float x1, float y1) {
            if (x0 < x1 && y0 < y1) {
                prv_Quad({{x0, y0, (1 - y0) / 2, (1 + x0) / 2},
                          {x1, y0, (1 - y0) / 2, (1 + x1) / 2},
                          {x1, y1, (1 - y1) / 2, (1 + x1) / 2},
                          {x0, y1, (1 - y1) / 2, (1 + x0) / 2}});
            }
        };
        float hole[4];
        if (prv_OpaqueFieldOnView(projection, hole)) {
            // Only around the field, which covers the rest: a full-view quad costs a
            // software renderer more than the whole field's markings.
            band(-1, -1, 1, hole[1]);
            band(-1, hole[3], 1, 1);
            band(-1, hole[1], hole[0], hole[3]);
            band(hole[2], hole[1], 1, hole[3]);
        } else {
            band(-1, -1, 1, 1);
        }
        glPopAttrib();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        return;
    }
    prv_EnsurePictures(kSkySides);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const VECTOR3 eye = _camera->GetLocation();
    glTranslatef(eye[0], eye[1], eye[2]);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    beginFaces();
    // Each face: the fixed axis and its value, then the two varying coordinates and texture coordinates.
    struct Corner {
        float a, b, s, t;
    };
    auto face = [](unsigned int texture, int fixedAxis, float value, const Corner(&corners)[4]) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        for (const Corner& c : corners) {
            glTexCoord2f(c.s, c.t);
            float v[3] = {0, 0, 0};
            v[fixedAxis] = value;
            // z-faces vary x, y; x-faces vary z, y; y-faces vary x, z.
            if (fixedAxis == 2) {
                v[0] = c.a;
                v[1] = c.b;
            } else if (fixedAxis == 0) {
                v[2] = c.a;
                v[1] = c.b;
            } else {
                v[0] = c.a;
                v[2] = c.b;
            }
            glVertex3fv(v);
        }
        glEnd();
    };
    face(_skyboxTextures[0], 2, -0.5f,
         {{0.5f, -0.5f, 0, 0}, {-0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 0, 1}});
    face(_skyboxTextures[1], 0, 0.5f,
         {{0.5f, -0.5f, 0, 0}, {-0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 0, 1}});
    face(_skyboxTextures[2], 2, 0.5f,
         {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 1}, {-0.5f, 0.5f, 0, 1}});
    face(_skyboxTextures[3], 0, -0.5f,
         {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 1}, {-0.5f, 0.5f, 0, 1}});
    face(_skyboxTextures[4], 1, -0.5f,
         {{-0.5f, -0.5f, 1, 1}, {-0.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 0, 1}});
    face(_skyboxTextures[5], 1, 0.5f,
         {{-0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 0, 1}, {0.5f, -0.5f, 0, 0}});
    glPopAttrib();
    glPopMatrix();
}

bool Gui::prv_OpaqueFieldOnView(const float* projection, float* hole) const {
    const FieldSettings& settings = GetFieldSettings();
    const bool floor = settings.IsUseFloorTexture() && GlobalSettings::Instance()->IsCanvasTexturesEnabled();
    const int textureType = GetCanvasTextureType();
    if (!_glReady || (textureType != 40 && textureType != 41) ||
        (!floor && settings.GetColourSet(textureType)._colours[0][3] < 1.0f)) {
        return false;
    }
    // The field lies under the projection alone (DrawField loads the identity model view).
    const float w = settings.GetHalfWidth() * settings.GetScale();
    const float d = settings.GetHalfDepth() * settings.GetScale();
    float xs[4], ys[4];
    const float corners[4][2] = {{-w, -d}, {w, -d}, {w, d}, {-w, d}};
    for (int i = 0; i < 4; ++i) {
        const float* m = projection;
        const float x = corners[i][0], y = corners[i][1];
        const float cw = m[3] * x + m[7] * y + m[15];
        if (cw <= 0.0f) {
            return false;
        }
        xs[i] = (m[0] * x + m[4] * y + m[12]) / cw;
        ys[i] = (m[1] * x + m[5] * y + m[13]) / cw;
    }
    // Only an upright rectangle on the view leaves bands around it.
    const float eps = 1e-4f;
    const bool upright = (std::fabs(xs[0] - xs[3]) < eps && std::fabs(xs[1] - xs[2]) < eps &&
                          std::fabs(ys[0] - ys[1]) < eps && std::fabs(ys[2] - ys[3]) < eps) ||
                         (std::fabs(xs[0] - xs[1]) < eps && std::fabs(xs[2] - xs[3]) < eps &&
                          std::fabs(ys[0] - ys[3]) < eps && std::fabs(ys[1] - ys[2]) < eps);
    if (!upright) {
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        return false;
    }
    // One pixel inside the field's edge, so that rounding leaves no gap between the two.
    const float px = 2.0f / viewport[2];
    const float py = 2.0f / viewport[3];
    hole[0] = std::max(-1.0f, *std::min_element(xs, xs + 4) + px);
    hole[1] = std::max(-1.0f, *std::min_element(ys, ys + 4) + py);
    hole[2] = std::min(1.0f, *std::max_element(xs, xs + 4) - px);
    hole[3] = std::min(1.0f, *std::max_element(ys, ys + 4) - py);
    return hole[0] < hole[2] && hole[1] < hole[3];
}

void Gui::DrawField(unsigned int) {
    DrawFieldSurface();
    DrawBullPen();
}

void Gui::DrawFieldSurface() {
    if (!_glReady) {
        return;
    }
    // The camera keeps its view in the projection: the field lies at the model origin.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glCallList(_fieldList);
}

void Gui::DrawBullPen() {
    if (!_glReady) {
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (BullPen* pen = GetBullPen()) {
        pen->Draw(GL_RENDER);
    }
}

FieldFrameCache::Key Gui::GetFieldFrameKey() const {
    FieldFrameCache::Key key;
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection.data());
    glGetIntegerv(GL_VIEWPORT, key.viewport.data());
    if (_camera != nullptr) {
        const VECTOR3 eye = _camera->GetLocation();
        key.eye = {eye[0], eye[1], eye[2]};
        key.mode = _camera->GetMode();
    }
    const FieldSettings& settings = GetFieldSettings();
    key.field = {settings.GetHalfWidth(), settings.GetHalfDepth(), settings.GetScale()};
    key.textureType = GetCanvasTextureType();
    key.floor = settings.IsUseFloorTexture();
    key.textured = GlobalSettings::Instance()->IsCanvasTexturesEnabled();
    key.generation = _glReady ? _fieldGeneration : 0;
    return key;
}

std::string Gui::GetFieldFrameFingerprint(const FieldFrameCache::Key& key) const {
    std::ostringstream text;
    auto stamp = [&text](const std::filesystem::path& path) {
        std::error_code sizeError;
        std::error_code timeError;
        const auto size = std::filesystem::file_size(path, sizeError);
        const auto time = std::filesystem::last_write_time(path, timeError);
        text << path.string() << ' ' << (sizeError ? 0 : size) << ' '
             << (timeError ? 0 : time.time_since_epoch().count()) << '\n';
    };
    auto glText = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value != nullptr ? reinterpret_cast<const char*>(value) : "";
    };
    text << "field background 1\n";
    // The program's own file stands for its drawing.
    std::error_code error;
    stamp(std::filesystem::read_symlink("/proc/self/exe", error));
    text << glText(GL_VENDOR) << '\n' << glText(GL_RENDERER) << '\n' << glText(GL_VERSION) << '\n';
    GLint bits[5] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
    glGetIntegerv(GL_DEPTH_BITS, &bits[4]);
    for (GLint value : bits) {
        text << value << ' ';
    }
    text << '\n' << std::hexfloat;
    for (float value : key.projection) {
        text << value << ' ';
    }
    for (int value : key.viewport) {
        text << value << ' ';
    }
    for (float value : key.eye) {
        text << value << ' ';
    }
    for (float value : key.field) {
        text << value << ' ';
    }
    text << std::defaultfloat << key.mode << ' ' << key.textureType << ' ' << key.floor << ' ' << key.textured << ' '
         << key.layer << '\n';
    const DisplaySettings& display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
    text << display.IsShowGrid() << ' ' << display.GetCanvasTextureType() << '\n';
    {
        cdz::files::TextOArchive archive(text, boost::archive::no_header);
        archive << *this;
    }
    text << '\n';
    // The pictures it is drawn with, as the renderer finds them (from the program's folder).
    const FieldSettings& settings = GetFieldSettings();
    for (const PicturePreload::Picture& picture :
         FirstFramePictures(key.textureType, settings.GetFieldType() == FieldSettings::kCustom)) {
        stamp(std::filesystem::path(picture.path.utf8_string()));
    }
    if (settings.IsUseFloorTexture()) {
        stamp(std::filesystem::path(settings.GetFloorTextureName().utf8_string()));
    }
    return text.str();
}

wxColour Gui::GetColour(int id) const { return GetFieldSettings().GetColour(id); }

EquipmentTexture* Gui::GetEquipmentTexture(int id) const {
    for (const std::unique_ptr<EquipmentTexture>& entry : _equipmentTextures) {
        if (entry->GetId() == id) {
            return entry.get();
        }
    }
    return nullptr;
}

EquipmentTexture* Gui::GetEquipmentTextureByName(const wxString& name) const {
    for (const std::unique_ptr<EquipmentTexture>& entry : _equipmentTextures) {
        if (entry->GetName() == name) {
            return entry.get();
        }
    }
    return nullptr;
}

const wxString& Gui::GetEquipmentName(int id) const {
    // Asked for every body drawn in every frame: the name of no equipment is made once.
    static const wxString none("None");
    const EquipmentTexture* entry = GetEquipmentTexture(id);
    return entry != nullptr ? entry->GetName() : none;
}

int Gui::GetEquipmentId(const wxString& name) const {
    const EquipmentTexture* entry = GetEquipmentTextureByName(name);
    return entry != nullptr ? entry->GetId() : 0;
}

std::list<EquipmentTexture*> Gui::GetEquipmentList(const wxString& modelName) const {
    std::list<EquipmentTexture*> result;
    const bool male = modelName == PerformerModels::kMaleModelName;
    const bool female = modelName == PerformerModels::kFemaleModelName;
    for (const std::unique_ptr<EquipmentTexture>& entry : _equipmentTextures) {
        if ((male && entry->GetId() < 2000) || (female && entry->GetId() > 2000)) {
            result.push_back(entry.get());
        }
    }
    return result;
}

void Gui::ClearEquipmentTextures() { _equipmentTextures.clear(); }

void Gui::AddEquipmentTexture(std::unique_ptr<EquipmentTexture> entry) {
    _equipmentTextures.push_back(std::move(entry));
}

void Gui::AddEquipmentTexture(int id, const wxString& name) {
    auto entry = std::make_unique<EquipmentTexture>();
    entry->SetId(id);
    entry->SetName(name);
    _equipmentTextures.push_back(std::move(entry));
}

bool Gui::IsBodyInView() {
    // The box a standing or marching body (with its instrument) fits in, in field units.
    const float h = 0.4f;
    const float top = 0.75f;
    return !cdz::view::IsBoxOutsideView({-h, -h, -0.05f}, {h, h, top});
}

void Gui::RenderModel(int part) {
    _bodies->LoadBodies();
    if (!IsBodyInView()) {
        return;
    }
    const bool lit = _lightingType == 40;
    if (!_bodies->CanRenderCurrentModel()) {
        // No body for this performer: the marker (or a post) once, with the top half.
        if (part != cdz::kBodyTop) {
            return;
        }
        if (_bodies->HasMarker()) {
            _bodies->RenderMarker();
            return;
        }
        GLPainter::DrawPost();
        return;
    }
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.1f);
    if (part == cdz::kBodyTop) {
        _bodies->RenderCurrentModelTop(lit);
    } else {
        _bodies->RenderCurrentModelBottom(lit);
    }
    glDisable(GL_ALPHA_TEST);
}

void Gui::RenderSimplePerformer(const unsigned char rgb[3]) {
    _bodies->LoadBodies();
    if (_bodies->HasMarker()) {
        _bodies->ColourMarker(rgb);
        _bodies->RenderMarker();
        return;
    }
    glColor4ub(rgb[0], rgb[1], rgb[2], 255);
    GLPainter::DrawPost();
}

void Gui::DrawEditorBackdrop(unsigned int renderMode) {
    if (renderMode != GL_RENDER) {
        return;
    }
    const float s = 1.5f;
    const float floorZ = -0.3f;
    const float top = 2.2f;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    // The floor, darker towards the walls.
    glColor3f(0.42f, 0.43f, 0.46f);
    glVertex3f(-s, -s, floorZ);
    glVertex3f(s, -s, floorZ);
    glVertex3f(s, s, floorZ);
    glVertex3f(-s, s, floorZ);
    // The walls, lighter at the top.
    const float corners[5][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}, {-s, -s}};
    for (int i = 0; i < 4; ++i) {
        glColor3f(0.30f, 0.32f, 0.36f);
        glVertex3f(corners[i][0], corners[i][1], floorZ);
        glVertex3f(corners[i + 1][0], corners[i + 1][1], floorZ);
        glColor3f(0.62f, 0.64f, 0.68f);
        glVertex3f(corners[i + 1][0], corners[i + 1][1], top);
        glVertex3f(corners[i][0], corners[i][1], top);
    }
    glColor3f(0.62f, 0.64f, 0.68f);
    glVertex3f(-s, -s, top);
    glVertex3f(-s, s, top);
    glVertex3f(s, s, top);
    glVertex3f(s, -s, top);
    glEnd();
    glPopAttrib();
}

void Gui::DrawFocusMarker() {
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, -0.1f);
    glVertex2f(0.5f, 0.0f);
    glVertex2f(0.0f, 0.1f);
    glEnd();
}

int Gui::GetViewMode() const {
    FrameAccess* frame = FrameAccess::Get();
    const int mode = frame != nullptr && frame->GetMainView() != nullptr ? frame->GetMainView()->GetViewMode() : 0;
    return mode == cdz::kViewRender && _camera != nullptr ? _camera->GetMode() : mode;
}

VECTOR3 Gui::GetCameraEye() const { return _camera != nullptr ? _camera->GetLocation() : FieldView::GetCameraEye(); }

float Gui::GetCameraZoomFraction() const {
    return _camera != nullptr ? _camera->GetZoomFraction() : FieldView::GetCameraZoomFraction();
}

void Gui::DrawScenery(unsigned int renderMode) {
    if (!GlobalSettings::Instance()->GetCurrentDisplaySettings().IsShowScenery()) {
        return;
    }
    _surroundings.Draw(renderMode, GetFieldSettings().GetFieldType() == FieldSettings::kCustom);
}

// The focus is raised to the performer and lowered again by the glide, so neither end jumps.
void Gui::SetCameraFollowing(bool following) {
    if (following) {
        _cameraGlide.BeginFollow(*_camera);
    } else {
        _cameraGlide.EndFollow(*_camera);
    }
    _camera->SetPanMode(!following);
}

// ---- Markers, marbles, highlighters and text on the field ----

namespace {
// Field units per marker pixel, for text written with marker pictures.
constexpr float kGuiMarkerUnitsPerPixel = 0.0009375f;
constexpr float kGuiCharGap = 0.17f;
// A marker without a picture is drawn as a square of a 64-pixel marker's size.
constexpr float kGuiFallbackMarkerHalf = 0.140625f;

// Stand-in colours of the marbles until their pictures are installed.
const float kGuiMarbleColours[5][3] = {
    {0.2f, 0.4f, 1.0f}, {0.2f, 0.9f, 0.2f}, {1.0f, 0.55f, 0.0f}, {0.9f, 0.1f, 0.1f}, {1.0f, 0.9f, 0.1f}};
const float kGuiMarbleFactors[5] = {0.1875f, 0.12375f, 0.253125f, 0.09375f, 0.09375f};

void GuiDrawDisc(float radius, int segments) {
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.0f, 0.0f, 0.0f);
    for (int i = 0; i <= segments; ++i) {
        const double a = 2.0 * M_PI * i / segments;
        glVertex3f(float(radius * std::cos(a)), float(radius * std::sin(a)), 0.0f);
    }
    glEnd();
}
}  // namespace

std::vector<wxString> Gui::GetPerformerMarkerFolders() {
    return {"bitmaps/Markers/", "bitmaps/Markers/Upper/", "bitmaps/Markers/lower/", "bitmaps/Markers/Numeric/",
            cdz::misc::GetPerformerMarkersDir(true)};
}

PerformerMarker* Gui::GetPerformerMarker(const wxString& name) {
    if (auto it = _performerMarkers.find(name); it != _performerMarkers.end() && it->second->IsCreated()) {
        return it->second.get();
    }
    // A name once missing is not searched for again on every frame.
    if (_missingMarkers.count(name) != 0) {
        return nullptr;
    }
    if (LoadPerformerMarker(name)) {
        return _performerMarkers[name].get();
    }
    _missingMarkers.insert(name);
    return nullptr;
}

PerformerMarker* Gui::GetCharacterMarker(const wxString& text) {
    return GetPerformerMarker(GetCharacterMarkerName(text));
}

bool Gui::LoadPerformerMarker(const wxString& name) {
    _labelPictures.clear();
    std::vector<wxString> paths;
    for (const wxString& folder : GetPerformerMarkerFolders()) {
        if (wxFileName::FileExists(folder + name)) {
            paths.push_back(folder + name);
        }
    }
    if (paths.empty()) {
        if (auto listed = _listedMarkerPaths.find(name);
            listed != _listedMarkerPaths.end() && wxFileName::FileExists(listed->second)) {
            paths.push_back(listed->second);
        }
    }
    bool loaded = false;
    for (const wxString& path : paths) {
        auto fresh = std::make_unique<PerformerMarker>();
        loaded = fresh->Create(path);
        auto& entry = _performerMarkers[name];
        if (!loaded) {
            prv_ReleaseMarker(entry.get());
            _performerMarkers.erase(name);
            continue;
        }
        // The entry keeps its place, so that a marker already handed out stays valid.
        if (entry) {
            prv_ReleaseMarker(entry.get());
            *entry = std::move(*fresh);
        } else {
            entry = std::move(fresh);
        }
    }
    if (loaded) {
        _missingMarkers.erase(name);
    }
    return loaded;
}

// A marker loaded over gives its texture and list back.
void Gui::prv_ReleaseMarker(PerformerMarker* marker) {
    if (marker == nullptr || !marker->IsCreated() || !Camera::HasCurrentContext()) {
        return;
    }
    GLuint texture = marker->GetTexture();
    if (texture != 0) {
        wxLogTrace("GL", "glDeleteTextures%d %d", 1, int(texture));
        glDeleteTextures(1, &texture);
    }
    if (marker->GetList() != 0) {
        glDeleteLists(marker->GetList(), 1);
    }
}

void Gui::prv_WarnMissingMarkerOnce(const wxString& name) {
    if (_warnedMarkers.insert(name).second) {
        wxLogWarning("DrawPerformerMarker failed.  Marker does not exist! %s", name);
    }
}

void Gui::DrawPerformerMarker(const wxString& name) { prv_DrawMarker(GetPerformerMarker(name), name); }

void Gui::prv_DrawMarker(PerformerMarker* marker, const wxString& name) {
    const float offset =
        marker != nullptr && marker->GetBitmap().GetHeight() > 64 ? -kGuiMarkerUnitsPerPixel * 150.0f : 0.0f;
    if (_spriteBatch.IsOpen()) {
        if (marker != nullptr && marker->GetList() != 0 && marker->GetTexture() != 0 && !glIsEnabled(GL_LIGHTING)) {
            _spriteBatch.Add(marker->GetTexture(), marker->GetHalfWidth(), marker->GetHalfHeight(), offset);
            return;
        }
        // What is drawn at once lies over what was gathered before it.
        _spriteBatch.Flush();
    }
    if (marker == nullptr) {
        // Missing pictures are told once, and the performer still shows as a plain square.
        prv_WarnMissingMarkerOnce(name);
        glBegin(GL_QUADS);
        glVertex3f(-kGuiFallbackMarkerHalf, kGuiFallbackMarkerHalf, 0.0f);
        glVertex3f(-kGuiFallbackMarkerHalf, -kGuiFallbackMarkerHalf, 0.0f);
        glVertex3f(kGuiFallbackMarkerHalf, -kGuiFallbackMarkerHalf, 0.0f);
        glVertex3f(kGuiFallbackMarkerHalf, kGuiFallbackMarkerHalf, 0.0f);
        glEnd();
        return;
    }
    glPushMatrix();
    glTranslatef(0.0f, offset, 0.0f);
    glCallList(marker->GetList());
    glPopMatrix();
}

wxBitmap Gui::CreatePerformerMarkerBitmap(const wxString& name, const wxColour& colour) {
    if (_performerMarkers.empty() && GetPerformerMarker(name) == nullptr) {
        return wxBitmap(64, 64, 32);
    }
    PerformerMarker* marker = GetPerformerMarker(name);
    if (marker == nullptr) {
        wxLogError("Gui::CreatePerformerMarkerBitmap marker does not exist: %s", name);
        // The list holds pictures not loaded yet: the fallback is the first one that loads.
        std::vector<wxString> names;
        for (const auto& entry : _performerMarkers) {
            names.push_back(entry.first);
        }
        for (const wxString& other : names) {
            if ((marker = GetPerformerMarker(other)) != nullptr) {
                break;
            }
        }
        if (marker == nullptr) {
            return wxBitmap(64, 64, 32);
        }
    }
    if (colour.Red() == 0 && colour.Green() == 0 && colour.Blue() == 0) {
        return wxBitmap(marker->GetBitmap());
    }
    const wxImage& image = marker->GetImage();
    wxBitmap result(image.GetWidth(), image.GetHeight(), 32);
    {
        wxMemoryDC dc(result);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.DrawBitmap(marker->GetBitmap(), 0, 0, false);
    }
    // The black strokes take the colour; everything else becomes transparent.
    wxImage pixels = result.ConvertToImage();
    if (!pixels.HasAlpha()) {
        pixels.InitAlpha();
    }
    unsigned char* rgb = pixels.GetData();
    unsigned char* alpha = pixels.GetAlpha();
    for (int i = 0, n = pixels.GetWidth() * pixels.GetHeight(); i < n; ++i) {
        if (rgb[3 * i] != 0) {
            alpha[i] = 0;
        } else {
            rgb[3 * i] = colour.Red();
            rgb[3 * i + 1] = colour.Green();
            rgb[3 * i + 2] = colour.Blue();
            alpha[i] = 255;
        }
    }
    return wxBitmap(pixels, 32);
}

const Gui::LabelPicture& Gui::prv_GetLabelPicture(const wxString& text) {
    if (auto found = _labelPictures.find(std::wstring_view(text.wc_str(), text.length()));
        found != _labelPictures.end()) {
        return found->second;
    }
    LabelPicture picture;
    float total = 0.0f;
    for (const wxUniChar c : text) {
        if (PerformerMarker* marker = GetCharacterMarker(wxString(c))) {
            picture.glyphs.push_back(marker);
            picture.advances.push_back(marker->GetImage().GetWidth() * kGuiMarkerUnitsPerPixel + kGuiCharGap);
            total += picture.advances.back();
        }
    }
    if (!picture.glyphs.empty()) {
        const float first = picture.glyphs.front()->GetImage().GetWidth() * kGuiMarkerUnitsPerPixel;
        picture.start = (first + kGuiCharGap) / 2.0f - total / 2.0f;
    }
    return _labelPictures.emplace(text.ToStdWstring(), std::move(picture)).first->second;
}

void Gui::DrawGLChars(const wxString& text) {
    if (text.empty()) {
        return;
    }
    const LabelPicture& picture = prv_GetLabelPicture(text);
    if (picture.glyphs.empty()) {
        // Without character pictures the raster font writes the text, centred on the origin.
        if (_warnedMarkers.insert("Gui::DrawGLChars").second) {
            wxLogWarning("Gui::DrawGLChars markerVector is empty");
        }
        const GLBitmapFont* font = _bitmapFont != nullptr ? _bitmapFont : _labelGlyphs.get();
        if (font != nullptr) {
            if (_spriteBatch.IsOpen()) {
                _spriteBatch.Flush();
            }
            const wxScopedCharBuffer narrow = text.Upper().utf8_str();
            glRasterPos3f(0.0f, 0.0f, 0.0f);
            glBitmap(0, 0, 0.0f, 0.0f, -5.0f * float(text.length()), -5.0f, nullptr);
            font->DrawText(narrow.data());
        }
        return;
    }
    glScalef(0.65f, 0.65f, 1.0f);
    glTranslatef(picture.start, 0.0f, 0.0f);
    for (size_t i = 0; i < picture.glyphs.size(); ++i) {
        prv_DrawMarker(picture.glyphs[i], picture.glyphs[i]->GetFileName());
        glTranslatef(picture.advances[i], 0.0f, 0.0f);
    }
}

float Gui::prv_MarbleScale(float factor) const {
    const int mode = _camera != nullptr ? _camera->GetMode() : cdz::kView2D;
    if (mode == cdz::kView2D || mode == cdz::kViewEditor2D) {
        return _camera->GetOrthoZoom() * 60.0f * factor;
    }
    return factor * (_camera->GetZoom() * 0.08f);
}

void Gui::BeginBillboard(const VECTOR3& point) {
    const int mode = _camera->GetMode();
    const bool flat = mode == cdz::kView2D || mode == cdz::kViewEditor2D;
    const float h = flat ? 0.1f * (_camera->GetOrthoZoom() * 65.0f) : 0.1f * (_camera->GetZoom() * 0.1f);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, h);
    if (mode == cdz::kView3D) {
        const VECTOR3 eye = _camera->GetLocation();
        const float camera[3] = {eye[0], eye[1], eye[2]};
        const float object[3] = {point[0], point[1], point[2]};
        BillboardSphericalBegin(camera, object);
    }
    glAlphaFunc(GL_GEQUAL, 0.7f);
    glEnable(GL_ALPHA_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void Gui::EndBillboard() {
    if (_camera->GetMode() == cdz::kView3D) {
        glPopMatrix();
    }
    glDisable(GL_ALPHA_TEST);
    glPopMatrix();
}

void Gui::DrawMarble(const VECTOR3& point, int slot, float factor) {
    prv_EnsurePictures(kMarbles);
    const unsigned int texture = _marbleTextures[slot];
    const float c = prv_MarbleScale(factor);
    BeginBillboard(point);
    if (texture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        // No marble pictures yet: the square takes the marble's own colour.
        for (int i = 0; i < 5; ++i) {
            if (kGuiMarbleFactors[i] == factor) {
                glColor4f(kGuiMarbleColours[i][0], kGuiMarbleColours[i][1], kGuiMarbleColours[i][2], 1.0f);
            }
        }
    }
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-c, c);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-c, -c);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(c, -c);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(c, c);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    EndBillboard();
}

// The marbles of the T1 pictures (slot colour * 6 + 1).
void Gui::DrawBlueMarble(const VECTOR3& point) { DrawMarble(point, 0 * 6 + 1, kGuiMarbleFactors[0]); }
void Gui::DrawGreenMarble(const VECTOR3& point) { DrawMarble(point, 1 * 6 + 1, kGuiMarbleFactors[1]); }
void Gui::DrawOrangeMarble(const VECTOR3& point) {
    DrawMarble(point, 2 * 6 + 1, kGuiMarbleFactors[2]);
}
void Gui::DrawRedMarble(const VECTOR3& point) { DrawMarble(point, 3 * 6 + 1, kGuiMarbleFactors[3]); }
void Gui::DrawYellowMarble(const VECTOR3& point) {
    DrawMarble(point, 4 * 6 + 1, kGuiMarbleFactors[4]);
}

void Gui::DrawDot() {
    glAlphaFunc(GL_GEQUAL, 0.01f);
    glEnable(GL_ALPHA_TEST);
    if (_dotList != 0) {
        glCallList(_dotList);
        glDisable(GL_ALPHA_TEST);
        return;
    }
    // Without the dot picture: a square of the dot's size.
    const float half = 0.0625f / 2.0f;
    glBegin(GL_QUADS);
    glVertex2f(-half, -half);
    glVertex2f(half, -half);
    glVertex2f(half, half);
    glVertex2f(-half, half);
    glEnd();
    glDisable(GL_ALPHA_TEST);
}

void Gui::DrawHighlight() {
    // Stand-in for the highlight picture: a disc under the performer, over everything else.
    glDisable(GL_DEPTH_TEST);
    GuiDrawDisc(0.2f, 20);
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawCircleHighlight() {
    glDisable(GL_DEPTH_TEST);
    if (_circleList != 0) {
        glCallList(_circleList);
        glEnable(GL_DEPTH_TEST);
        return;
    }
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 24; ++i) {
        const double a = 2.0 * M_PI * i / 24;
        glVertex3f(float(0.1875 * std::cos(a)), float(0.1875 * std::sin(a)), 0.0f);
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawSelectionHighlight() {
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    glRotatef(45.0f, 0.0f, 0.0f, 1.0f);
    if (_squareList != 0) {
        glCallList(_squareList);
    } else {
        const float half = 0.2f;
        glLineWidth(2.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(-half, -half);
        glVertex2f(half, -half);
        glVertex2f(half, half);
        glVertex2f(-half, half);
        glEnd();
    }
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawTriangleHighlight() {
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    glTranslatef(0.0f, -0.05f, 0.0f);
    if (_triangleList != 0) {
        glCallList(_triangleList);
    } else {
        glBegin(GL_TRIANGLES);
        glVertex2f(-0.1f, 0.0f);
        glVertex2f(0.1f, 0.0f);
        glVertex2f(0.0f, 0.15f);
        glEnd();
    }
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawCircleHighlightBitmap(wxDC* dc, const wxPoint& point) {
    if (dc != nullptr && _circleBitmap.IsOk()) {
        dc->DrawBitmap(_circleBitmap, point.x - 26, point.y - 26, false);
    }
}

void Gui::DrawEquipment(int equipmentId) {
    EquipmentTexture* entry = GetEquipmentTexture(equipmentId);
    if (entry == nullptr) {
        return;
    }
    // Drawn at once, over the markers gathered before it.
    if (_spriteBatch.IsOpen()) {
        _spriteBatch.Flush();
    }
    // The picture is read, and its list made, when the entry is first drawn.
    entry->EnsurePicture();
    if (entry->GetList() == 0) {
        return;
    }
    glAlphaFunc(GL_GEQUAL, 0.1f);
    glEnable(GL_ALPHA_TEST);
    glPushMatrix();
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glCallList(entry->GetList());
    glPopMatrix();
    glDisable(GL_ALPHA_TEST);
}

void Gui::DrawEditorBackdrop(int) {
    glPushMatrix();
    glPushMatrix();
    for (int i = 0; i < 4; ++i) {
        glLoadIdentity();
        glRotatef(float(i * 90), 0.0f, 0.0f, 1.0f);
        glTranslatef(0.0f, 2.9f, 1.5f);
        glScalef(3.0f, 0.0f, 3.0f);
        glBegin(GL_QUADS);
        glColor3f(0.5f, 0.5f, 1.0f);
        glVertex3f(-1.0f, 0.0f, 0.5f);
        glVertex3f(1.0f, 0.0f, 0.5f);
        glColor3f(1.0f, 1.0f, 1.0f);
        glVertex3f(1.0f, 0.0f, -1.0f);
        glVertex3f(-1.0f, 0.0f, -1.0f);
        glEnd();
    }
    glPopMatrix();
    for (const auto& [z, shade] : {std::pair<float, float>{3.0f, 0.5f}, {-1.3f, 1.0f}}) {
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, z);
        glScalef(3.0f, 3.0f, 0.0f);
        glColor3f(shade, shade, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, 1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(-1.0f, -1.0f);
        glEnd();
        glPopMatrix();
    }
    glPopMatrix();
}

int Gui::GetModifiers() const { return wxGetMouseState().GetModifiers(); }

bool Gui::IsKeyDown(int key) const { return wxGetKeyState(static_cast<wxKeyCode>(key)); }

bool Gui::IsLeftButtonDown() const { return wxGetMouseState().LeftIsDown(); }

float Gui::GetRotateHandleDistance() const {
    if (_camera == nullptr) {
        return 0.75f;
    }
    const int mode = _camera->GetMode();
    if (mode == cdz::kView2D || mode == cdz::kViewEditor2D) {
        return _camera->GetOrthoZoom() * 65.0f * 0.75f;
    }
    return 0.75f * (_camera->GetZoom() * 0.1f);
}
