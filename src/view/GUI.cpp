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

void Gui::prv_SetDefaultColours() {
    VECTOR4* grass = _grassColours._colours;
    grass[0].Set(0.45f, 0.5f, 0.12f, 1.0f);
    grass[1].Set(1.0f, 1.0f, 1.0f, 1.0f);
    grass[2].Set(1.0f, 1.0f, 1.0f, 1.0f);
    grass[3].Set(0.055f, 0.29f, 0.043f, 1.0f);
    grass[4].Set(0.176f, 0.36f, 0.094f, 1.0f);
    VECTOR4* paper = _paperColours._colours;
    paper[0].Set(1.0f, 0.957f, 0.902f, 1.0f);
    paper[1].Set(0.594f, 0.614f, 0.661f, 1.0f);
    paper[2].Set(0.544f, 0.564f, 0.611f, 1.0f);
    paper[3].Set(0.65f, 0.65f, 0.792f, 1.0f);
    paper[4].Set(0.65f, 0.65f, 0.792f, 1.0f);
    _markingColour.Set(110, 110, 110);
    _majorGridColour.Set(140, 140, 140);
    _minorGridColour.Set(170, 170, 170);
    _numberColour.Set(140, 140, 140);
}

void Gui::InitGL() {
    _canvasName = "NONE";
    _scale = 1.0f;
    _halfWidth = 18.0f;
    _halfDepth = 8.0f;
    _widthDivisions = 4;
    _depthDivisions = 4;
    _widthMajorDistance = 7.5f;
    _depthMajorDistance = 7.5f;
    _fieldType = 417;
    _hashOffset = 2.0f;
    _snapType = 413;
    _snapEnabled = true;
    _gridType = 600;
    _useFloorTexture = false;
    _floorTexExtentS = _floorTexExtentT = 1.0f;
    _numberFont = std::make_unique<wxFont>(wxFontInfo(wxSize(0, 80)).Family(wxFONTFAMILY_SWISS).Bold());
    _labelFont = std::make_unique<wxFont>(wxFontInfo(wxSize(0, 28)).Family(wxFONTFAMILY_SWISS).Bold());
    if (_fieldList == 0) {
        _yardTickList = glGenLists(1);
        _gridList = glGenLists(1);
        _fieldList = glGenLists(1);
    }
    prv_SetDefaultColours();
    _lightingType = 40;
    gGuiTexturesNeeded = false;
    _glReady = true;
}

void Gui::DrawSkybox(unsigned int renderMode) {
    if (renderMode != GL_RENDER) {
        return;
    }
    // The 2D view sees no sky: the ground around the field fills the frame.
    const VECTOR4& base = _grassColours._colours[3];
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
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float w = _halfWidth * _scale;
    const float d = _halfDepth * _scale;
    const VECTOR4* c = _grassColours._colours;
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
    const float endLine = 15.0f * _scale;
    for (float x = -endLine; x <= endLine + 0.001f; x += 1.5f * _scale) {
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
    for (float x = -endLine; x <= endLine + 0.001f; x += 0.3f * _scale) {
        for (float y : {-_hashOffset * _scale, _hashOffset * _scale}) {
            glVertex3f(x - 0.06f, y, 0.0f);
            glVertex3f(x + 0.06f, y, 0.0f);
        }
    }
    glEnd();
    glLineWidth(1.0f);
}

wxColour Gui::GetColour(int id) const {
    auto fromSlot = [this](int slot) {
        const VECTOR4& v = _grassColours._colours[slot];
        return wxColour((unsigned char)(int)(v[0] * 255), (unsigned char)(int)(v[1] * 255),
                        (unsigned char)(int)(v[2] * 255), 255);
    };
    switch (id) {
        case 401:
            return fromSlot(1);
        case 402:
            return fromSlot(2);
        case 403:
            return fromSlot(3);
        case 404:
            return fromSlot(4);
        case 409:
            return fromSlot(0);
        case 411:
            return _markingColour;
        case 412:
            return _majorGridColour;
        case 413:
            return _minorGridColour;
        case 425:
            return _numberColour;
        default:
            return wxColour();
    }
}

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

float Gui::GetMinorGridStep(int axis) const {
    const float distance = axis == 0 ? _widthMajorDistance : _depthMajorDistance;
    const int divisions = axis == 0 ? _widthDivisions : _depthDivisions;
    return divisions > 0 ? distance / static_cast<float>(divisions) : distance;
}
int Gui::GetViewMode() const {
    DrillFrame* frame = GetDrillFrame();
    const int mode = frame != nullptr && frame->GetPanelMain() != nullptr ? frame->GetPanelMain()->GetViewMode() : 0;
    return mode == cdz::kViewRender && _camera != nullptr ? _camera->GetMode() : mode;
}

void Gui::SetCameraFollowing(bool following) {
    _camera->SetFocusHeight(following ? 0.4f : 0.0f);
    _camera->SetPanMode(!following);
}
