/*
 * Keeps one lazily created object that turns field setting changes into rebuilt grid and field
 * drawings, and answers questions about the view such as camera position, held keys and readable
 * positions. Setters pass their value to the FieldSettings object first and redraw afterwards, so
 * the drawing code reads the new state. Construction registers the object and its helpers as the
 * current FieldView, PerformerModels and PagePainter, and destruction withdraws them. GL work
 * waits for InitGL, which needs a current context. The camera pointer starts at the object's own
 * detached camera and returns there when the camera in use is released.
 */
#include "view/GUI.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/PerformerModels.h"
#include "view/CanvasGridIterator.h"
#include "view/EquipmentTexture.h"
#include "view/FrameAccess.h"
#include "view/GLBitmapFont.h"
#include "view/GLExtensions.h"
#include "view/GuiPagePainter.h"
#include "view/MainView.h"
#include "view/PerformerMarker.h"
#include "view/SelectionBez.h"
#include "view/SelectionDot.h"
#include "view/SelectionRect.h"

#include <wx/log.h>
#include <wx/utils.h>
#include <GL/gl.h>

namespace {
Gui* gGuiInstance = nullptr;
// Starts true and is raised again by the destructor, so the first InitGL of each new instance
// creates the textures and later calls skip that step.
bool gGuiTexturesNeeded = true;
}  // namespace

Gui* Gui::Instance() {
    if (gGuiInstance == nullptr) {
        // The pointer is assigned only once the constructor has finished. Code reached from the
        // constructor must not call Instance(), or it would start building a second object.
        gGuiInstance = new Gui;
    }
    return gGuiInstance;
}

// Does nothing harmful without an instance, as deleting null is allowed. The pointer is cleared
// after the destructor, so HasInstance() still answers true while it runs.
void Gui::DeleteInstance() {
    delete gGuiInstance;
    gGuiInstance = nullptr;
}

bool Gui::HasInstance() { return gGuiInstance != nullptr; }

// To be called before a camera dies, so that _camera does not dangle. A camera other than the one
// in use changes nothing, and no instance is created just to be told.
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
        // A zero name means the list was not generated, so it is skipped.
        for (unsigned int list : {_fieldList, _gridList, _yardTickList, _circleList}) {
            if (list != 0) {
                glDeleteLists(list, 1);
            }
        }
        // These entries hold display list names, hence glDeleteLists. Each colour has a group of
        // six slots, of which the last three are lists: colour 0 gives 3 to 5, colour 4 gives 27
        // to 29.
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
    // _fieldList stands for all three names, which are generated together. A repeated call keeps
    // them and only refills the lists.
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
    // The skybox differs only between custom and non-custom fields. Going from custom to another
    // type compares true with false and recreates it; moving between two non-custom types compares
    // false with false and keeps it.
    if ((previousFieldType == FieldSettings::kCustom) != (settings.GetFieldType() == FieldSettings::kCustom)) {
        CreateSkyboxTextures();
    }
    if (settings.IsUseFloorTexture()) {
        LoadFloorTexture(settings.GetFloorTextureName());
    }
    prv_Rebuild();
}

// The settings report two separate things: whether the skybox must be remade, and whether the type
// was accepted. Only the second leads to a rebuild.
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

// With rebuild false the new type is stored but the drawn grid stays as it was, which lets a
// caller change several settings and pay for one rebuild at the end.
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
    // The grid does not depend on the floor texture, so only the field is made again.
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

// Replacing the selection destroys the previous object, so pointers to it must not be kept across
// this call. 1150 gives the rectangle that the constructor also starts with.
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
    // The two numberings run opposite ways: position index 0 goes to the width iterator, built
    // with 1, and index 1 to the depth iterator, built with 0.
    _widthIterator->GetHumanReadable(position[0], widthText, shortNames);
    depthText.clear();
    _depthIterator->GetHumanReadable(position[1], depthText, shortNames);
    return widthText;
}

int Gui::GetCanvasTextureType() {
    return GlobalSettings::Instance()->GetCurrentDisplaySettings().GetCanvasTextureType();
}

wxColour Gui::GetColour(int id) const { return GetFieldSettings().GetColour(id); }

int Gui::GetViewMode() const {
    FrameAccess* frame = FrameAccess::Get();
    const int mode = frame != nullptr && frame->GetMainView() != nullptr ? frame->GetMainView()->GetViewMode() : 0;
    // The render view has no single mode of its own, so the camera's mode is reported in its
    // place. Without a frame or main view the mode is 0.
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
    // Panning is off while the camera follows and comes back when following ends.
    _camera->SetPanMode(!following);
}

// Polls the state at the moment of the call, not the state stored in an event being handled.
int Gui::GetModifiers() const { return wxGetMouseState().GetModifiers(); }

bool Gui::IsKeyDown(int key) const { return wxGetKeyState(static_cast<wxKeyCode>(key)); }

bool Gui::IsLeftButtonDown() const { return wxGetMouseState().LeftIsDown(); }

// The distance grows in proportion to the zoom. In the two 2D modes an ortho zoom of 1 gives 65 *
// 0.75 = 48.75; otherwise a zoom of 10 gives 0.75, the same as the fallback without a camera.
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
