#include "view/GUI.h"

#include "foundation/VECTOR3.h"
#include "app/DrillFrame.h"
#include "foundation/Ids.h"
#include "performers/PerformerModels.h"
#include "timeline/PanelMain.h"
#include "view/EquipmentTexture.h"
#include "view/SelectionDot.h"
#include "view/SelectionRect.h"
#include "foundation/Misc.h"
#include "view/Billboard.h"
#include "view/GLBitmapFont.h"
#include "view/PerformerMarker.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cmath>

#include <GL/gl.h>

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

Gui::Gui() : _selection(std::make_unique<SelectionRect>()) {
    _camera = &_detachedCamera;
    FieldView::Set(this);
    PerformerModels::Set(&_modelControl);
    wxLogInfo("Gui::Gui()");
}

Gui::~Gui() {
    wxLogInfo("Gui::~Gui()");
    FieldView::Set(nullptr);
    PerformerModels::Set(nullptr);
    gGuiTexturesNeeded = true;
    // GL names belong to the canvas's context; without it they are gone already.
    if (_glReady && Camera::HasCurrentContext()) {
        for (unsigned int list : {_fieldList, _gridList, _yardTickList}) {
            if (list != 0) {
                glDeleteLists(list, 1);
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
    FieldSettings& settings = GetFieldSettings();
    settings.SetCanvasName("NONE");
    _numberFont = std::make_unique<wxFont>(wxFontInfo(wxSize(0, 80)).Family(wxFONTFAMILY_SWISS).Bold());
    _labelFont = std::make_unique<wxFont>(wxFontInfo(wxSize(0, 28)).Family(wxFONTFAMILY_SWISS).Bold());
    settings.SetUseFloorTexture(false);
    settings.SetFloorTexExtents(1.0f, 1.0f);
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

wxString Gui::GetReadablePosition(const VECTOR3& position, wxString& depthText, bool shortNames) const {
    return GetFieldSettings().GetReadableFootballPosition(position, depthText, shortNames);
}

void Gui::DrawSkybox(unsigned int renderMode) {
    if (renderMode != GL_RENDER) {
        return;
    }
    // The 2D view sees no sky: the ground around the field fills the frame.
    const VECTOR4& base = GetFieldSettings().GetGrassColours()._colours[3];
    if (_camera != nullptr && _camera->GetMode() == cdz::kView3D) {
        glClearColor(0.45f, 0.62f, 0.85f, 1.0f);
    } else {
        glClearColor(base[0], base[1], base[2], 1.0f);
    }
    glClear(GL_COLOR_BUFFER_BIT);
}

void Gui::DrawField(unsigned int renderMode) {
    if (renderMode != GL_RENDER || !_glReady) {
        return;
    }
    const FieldSettings& settings = GetFieldSettings();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float scale = settings.GetScale();
    const float w = settings.GetHalfWidth() * scale;
    const float d = settings.GetHalfDepth() * scale;
    const float hash = settings.GetHashOffset();
    const VECTOR4* c = settings.GetColourSet(40)._colours;
    // The turf, a little wider than the playing field.
    glColor4f(c[0][0], c[0][1], c[0][2], 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(-w - 1.5f, -d - 1.0f, 0.0f);
    glVertex3f(w + 1.5f, -d - 1.0f, 0.0f);
    glVertex3f(w + 1.5f, d + 1.0f, 0.0f);
    glVertex3f(-w - 1.5f, d + 1.0f, 0.0f);
    glEnd();
    // Yard lines every five yards between the end lines, the sidelines and the hashes.
    glColor4f(c[1][0], c[1][1], c[1][2], 1.0f);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    const float endLine = 15.0f * scale;
    for (float x = -endLine; x <= endLine + 0.001f; x += 1.5f * scale) {
        glVertex3f(x, -d, 0.0f);
        glVertex3f(x, d, 0.0f);
    }
    glVertex3f(-w, -d, 0.0f);
    glVertex3f(w, -d, 0.0f);
    glVertex3f(-w, d, 0.0f);
    glVertex3f(w, d, 0.0f);
    glVertex3f(-w, -d, 0.0f);
    glVertex3f(-w, d, 0.0f);
    glVertex3f(w, -d, 0.0f);
    glVertex3f(w, d, 0.0f);
    for (float x = -endLine; x <= endLine + 0.001f; x += 0.3f * scale) {
        for (float y : {-hash * scale, hash * scale}) {
            glVertex3f(x - 0.06f, y, 0.0f);
            glVertex3f(x + 0.06f, y, 0.0f);
        }
    }
    glEnd();
    glLineWidth(1.0f);
}

wxColour Gui::GetColour(int id) const { return GetFieldSettings().GetColour(id); }

EquipmentTexture* Gui::GetEquipmentTexture(int id) const {
    for (EquipmentTexture* entry : _equipmentTextures) {
        if (entry->GetId() == id) {
            return entry;
        }
    }
    return nullptr;
}

EquipmentTexture* Gui::GetEquipmentTextureByName(const wxString& name) const {
    for (EquipmentTexture* entry : _equipmentTextures) {
        if (entry->GetName() == name) {
            return entry;
        }
    }
    return nullptr;
}

wxString Gui::GetEquipmentName(int id) const {
    const EquipmentTexture* entry = GetEquipmentTexture(id);
    return entry != nullptr ? entry->GetName() : wxString("None");
}

int Gui::GetEquipmentId(const wxString& name) const {
    const EquipmentTexture* entry = GetEquipmentTextureByName(name);
    return entry != nullptr ? entry->GetId() : 0;
}

std::list<EquipmentTexture*> Gui::GetEquipmentList(const wxString& modelName) const {
    std::list<EquipmentTexture*> result;
    const bool male = modelName == PerformerModels::kMaleModelName;
    const bool female = modelName == PerformerModels::kFemaleModelName;
    for (EquipmentTexture* entry : _equipmentTextures) {
        if ((male && entry->GetId() < 2000) || (female && entry->GetId() > 2000)) {
            result.push_back(entry);
        }
    }
    return result;
}

void Gui::ClearEquipmentTextures() {
    for (EquipmentTexture* entry : _equipmentTextures) {
        delete entry;
    }
    _equipmentTextures.clear();
}

void Gui::AddEquipmentTexture(EquipmentTexture* entry) { _equipmentTextures.push_back(entry); }

void Gui::AddEquipmentTexture(int id, const wxString& name) {
    auto* entry = new EquipmentTexture;
    entry->SetId(id);
    entry->SetName(name);
    _equipmentTextures.push_back(entry);
}

void Gui::DrawFocusMarker() {
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, -0.1f);
    glVertex2f(0.5f, 0.0f);
    glVertex2f(0.0f, 0.1f);
    glEnd();
}

float Gui::GetMinorGridStep(int axis) const { return GetFieldSettings().GetMinorGridStep(axis); }
int Gui::GetViewMode() const {
    DrillFrame* frame = GetDrillFrame();
    const int mode = frame != nullptr && frame->GetPanelMain() != nullptr ? frame->GetPanelMain()->GetViewMode() : 0;
    return mode == cdz::kViewRender && _camera != nullptr ? _camera->GetMode() : mode;
}

void Gui::SetCameraFollowing(bool following) {
    _camera->SetFocusHeight(following ? 0.4f : 0.0f);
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
    if (auto it = _performerMarkers.find(name); it != _performerMarkers.end()) {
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
    return text.empty() ? nullptr : GetPerformerMarker(text.Left(1) + ".png");
}

bool Gui::LoadPerformerMarker(const wxString& name) {
    bool loaded = false;
    for (const wxString& folder : GetPerformerMarkerFolders()) {
        const wxString path = folder + name;
        if (!wxFileName::FileExists(path)) {
            continue;
        }
        auto& entry = _performerMarkers[name];
        entry = std::make_unique<PerformerMarker>();
        loaded = entry->Create(path);
        if (!loaded) {
            _performerMarkers.erase(name);
        }
    }
    if (loaded) {
        _missingMarkers.erase(name);
    }
    return loaded;
}

void Gui::prv_WarnMissingMarkerOnce(const wxString& name) {
    if (_warnedMarkers.insert(name).second) {
        wxLogWarning("DrawPerformerMarker failed.  Marker does not exist! %s", name);
    }
}

void Gui::DrawPerformerMarker(const wxString& name) {
    PerformerMarker* marker = GetPerformerMarker(name);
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
    const float offset = marker->GetBitmap().GetHeight() > 64 ? -kGuiMarkerUnitsPerPixel * 150.0f : 0.0f;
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
        marker = _performerMarkers.begin()->second.get();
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

void Gui::DrawGLChars(const wxString& text) {
    if (text.empty()) {
        return;
    }
    std::vector<PerformerMarker*> markers;
    float total = 0.0f;
    for (const wxUniChar c : text) {
        if (PerformerMarker* marker = GetCharacterMarker(wxString(c))) {
            markers.push_back(marker);
            total += marker->GetImage().GetWidth() * kGuiMarkerUnitsPerPixel + kGuiCharGap;
        }
    }
    if (markers.empty()) {
        // Without character pictures the raster font writes the text, centred on the origin.
        if (_warnedMarkers.insert("Gui::DrawGLChars").second) {
            wxLogWarning("Gui::DrawGLChars markerVector is empty");
        }
        if (_bitmapFont != nullptr) {
            const wxScopedCharBuffer narrow = text.Upper().utf8_str();
            glRasterPos3f(0.0f, 0.0f, 0.0f);
            glBitmap(0, 0, 0.0f, 0.0f, -5.0f * float(text.length()), -5.0f, nullptr);
            _bitmapFont->DrawText(narrow.data());
        }
        return;
    }
    const float first = markers.front()->GetImage().GetWidth() * kGuiMarkerUnitsPerPixel;
    glScalef(0.65f, 0.65f, 1.0f);
    glTranslatef((first + kGuiCharGap) / 2.0f - total / 2.0f, 0.0f, 0.0f);
    for (PerformerMarker* marker : markers) {
        DrawPerformerMarker(marker->GetFileName());
        glTranslatef(marker->GetImage().GetWidth() * kGuiMarkerUnitsPerPixel + kGuiCharGap, 0.0f, 0.0f);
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

void Gui::DrawMarble(const VECTOR3& point, unsigned int texture, float factor) {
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

void Gui::DrawBlueMarble(const VECTOR3& point) { DrawMarble(point, 0, kGuiMarbleFactors[0]); }
void Gui::DrawGreenMarble(const VECTOR3& point) { DrawMarble(point, 0, kGuiMarbleFactors[1]); }
void Gui::DrawOrangeMarble(const VECTOR3& point) { DrawMarble(point, 0, kGuiMarbleFactors[2]); }
void Gui::DrawRedMarble(const VECTOR3& point) { DrawMarble(point, 0, kGuiMarbleFactors[3]); }
void Gui::DrawYellowMarble(const VECTOR3& point) { DrawMarble(point, 0, kGuiMarbleFactors[4]); }

void Gui::DrawDot() {
    // Stand-in for the dot picture: a square of the dot's size.
    const float half = 0.0625f / 2.0f;
    glAlphaFunc(GL_GEQUAL, 0.01f);
    glEnable(GL_ALPHA_TEST);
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
    const float half = 0.2f;
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-half, -half);
    glVertex2f(half, -half);
    glVertex2f(half, half);
    glVertex2f(-half, half);
    glEnd();
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawTriangleHighlight() {
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    glTranslatef(0.0f, -0.05f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-0.1f, 0.0f);
    glVertex2f(0.1f, 0.0f);
    glVertex2f(0.0f, 0.15f);
    glEnd();
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

void Gui::DrawCircleHighlightBitmap(wxDC* dc, const wxPoint& point) {
    if (dc != nullptr && _circleBitmap.IsOk()) {
        dc->DrawBitmap(_circleBitmap, point.x - 26, point.y - 26, false);
    }
}

void Gui::DrawEquipment(int equipmentId) {
    const EquipmentTexture* entry = GetEquipmentTexture(equipmentId);
    if (entry == nullptr || entry->GetList() == 0) {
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

void Gui::SetSelectionType(int type) {
    _selectionType = type;
    if (type == 1152) {
        _selection = std::make_unique<SelectionDot>(this);
    } else {
        _selection = std::make_unique<SelectionRect>();
    }
}
