#include "view/GUI.h"

#include "foundation/VECTOR3.h"
#include "app/DrillFrame.h"
#include "foundation/Ids.h"
#include "performers/PerformerModels.h"
#include "timeline/PanelMain.h"
#include "view/EquipmentTexture.h"
#include "view/SelectionRect.h"

#include <wx/log.h>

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

void Gui::DrawRedMarble(const VECTOR3& /*point*/) {
    const float half = 0.09375f / 2.0f;
    glBegin(GL_QUADS);
    glVertex2f(-half, -half);
    glVertex2f(half, -half);
    glVertex2f(half, half);
    glVertex2f(-half, half);
    glEnd();
}

void Gui::DrawYellowMarble(const VECTOR3& point) { DrawRedMarble(point); }

void Gui::DrawDot() {
    const float half = 0.0625f / 2.0f;
    glBegin(GL_QUADS);
    glVertex2f(-half, -half);
    glVertex2f(half, -half);
    glVertex2f(half, half);
    glVertex2f(-half, half);
    glEnd();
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
