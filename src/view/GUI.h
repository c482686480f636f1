#pragma once

#include "foundation/FieldView.h"
#include "foundation/VECTOR3.h"
#include "forms/BullPen.h"
#include "models/Camera.h"
#include "models/ModelControl.h"
#include "motion/BezierRenderer.h"
#include "view/CanvasColourSet.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <list>
#include <map>
#include <set>
#include <memory>
#include <vector>

class EquipmentTexture;
class GLBitmapFont;
class wxDC;
class PerformerMarker;
class Selection;

// The field renderer: the field settings, colours, equipment list and the GL
// resources of the field, one per process. Lengths are in field units (ten feet).
// It is the field view the drill model asks (installed while it exists), and its
// model control drives the performers' bodies.
class Gui : public FieldView {
public:
    static Gui* Instance();
    static void DeleteInstance();
    // Whether the renderer exists, without making one.
    static bool HasInstance();

    void SetCamera(Camera* camera) { _camera = camera; }
    Camera* GetCamera() { return _camera; }
    // A canvas going away takes its camera back, if the renderer still uses it.
    static void ReleaseCamera(const Camera* camera);

    // GL resources, once the canvas's context is current.
    void InitGL();
    void CreateField() override {}
    void CreateGrid() override {}
    void CreateSkyboxTextures() override {}
    // The main panel's view mode; while rendering (99), the camera's mode.
    int GetViewMode() const override;

    void DrawSkybox(unsigned int renderMode);
    void DrawField(unsigned int renderMode);
    void DrawScenery(unsigned int renderMode) { (void)renderMode; }

    wxColour GetColour(int id) const;

    EquipmentTexture* GetEquipmentTexture(int id) const;
    EquipmentTexture* GetEquipmentTextureByName(const wxString& name) const;
    wxString GetEquipmentName(int id) const override;
    int GetEquipmentId(const wxString& name) const override;
    std::list<EquipmentTexture*> GetEquipmentList(const wxString& modelName) const;
    void ClearEquipmentTextures();
    // Appends an entry (the equipment file reader is its only other source).
    void AddEquipmentTexture(EquipmentTexture* entry);
    void AddEquipmentTexture(int id, const wxString& name);

    // The performers' focus marker, pointing along +x from the origin in the
    // current colour (stand-in: a flat arrow head half a unit long).
    void DrawFocusMarker();
    // Snapping (stand-in: points stay as given until the grid's snapping is built).
    VECTOR3 SnapToGrid(const VECTOR3& point) const override { return point; }
    using FieldView::SnapToGrid;
    // The grid's distance on an axis (0 width, 1 depth) over its divisions.
    float GetMinorGridStep(int axis) const override;
    // The one drawer of curves and curved moves.
    BezierRenderer* GetBezierRenderer() { return &_bezierRenderer; }

    // The 3D model control, the staging area and the performers' markers (stand-ins).
    ModelControl* GetModelControl() { return &_modelControl; }
    BullPen* GetBullPen() override { return &_bullPen; }
    void UpdateModelAnimation(double timeStep, int part) { _modelControl.UpdateModelAnimation(timeStep, part); }
    // Following a performer raises the camera's focus and stops its panning.
    void SetCameraFollowing(bool following) override;

    Selection* GetSelection() const { return _selection.get(); }
    bool IsSnapEnabled() const { return _snapEnabled; }
    void SetSnapEnabled(bool enabled) { _snapEnabled = enabled; }
    void SetLightingType(int type) { _lightingType = type; }
    int GetLightingType() const { return _lightingType; }
    void SetCanvasName(const wxString& name) { _canvasName = name; }
    const wxString& GetCanvasName() const { return _canvasName; }
    void SetFloorTextureName(const wxString& name) { _floorTextureName = name; }
    int GetFieldType() const { return _fieldType; }
    int GetSelectionType() const { return _selectionType; }
    float GetHalfWidth() const { return _halfWidth; }
    float GetHalfDepth() const { return _halfDepth; }

    // Whether the next InitGL builds the textures (set again by the destructor).
    static bool AreTexturesNeeded();

private:
    Gui();
    ~Gui() override;
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    void prv_SetDefaultColours();

    Camera* _camera = nullptr;
    ModelControl _modelControl{PerformerModels::kMaleModelName, PerformerModels::kFemaleModelName};
    BullPen _bullPen;
    wxString _canvasName;
    int _selectionType = 1150;
    std::unique_ptr<Selection> _selection;
    float _scale = 1.0f;
    float _halfWidth = 18.0f;
    float _halfDepth = 8.0f;
    float _hashOffset = 2.0f;
    int _canvasImageOffset[2] = {0, 0};
    int _snapType = 413;
    bool _snapEnabled = true;
    float _widthAlignment = 0.0f;
    int _widthAlignType = 1;
    float _depthAlignment = 0.0f;
    int _depthAlignType = 0;
    int _widthDivisions = 4;
    int _depthDivisions = 4;
    float _widthMajorDistance = 7.5f;
    float _depthMajorDistance = 7.5f;
    CanvasColourSet _paperColours;
    CanvasColourSet _grassColours;
    wxColour _markingColour;
    wxColour _majorGridColour;
    wxColour _minorGridColour;
    wxColour _numberColour;
    int _borderWidth = 12;
    int _gridType = 600;
    int _fieldType = 417;
    std::unique_ptr<wxFont> _numberFont;
    std::unique_ptr<wxFont> _labelFont;
    unsigned int _yardTickList = 0;
    unsigned int _gridList = 0;
    unsigned int _fieldList = 0;
    unsigned int _fieldTextures[32] = {};
    std::vector<EquipmentTexture*> _equipmentTextures;
    unsigned int _skyboxTextures[6] = {};
    wxBitmap _circleBitmap;
    short _marbleVariant = 1;
    wxBitmap _floorBitmap;
    wxString _floorTextureName;
    bool _useFloorTexture = false;
    float _floorTexExtentS = 1.0f;
    float _floorTexExtentT = 1.0f;
    int _lightingType = 40;
    bool _glReady = false;
    // Until the canvas hands over its camera, callers get this detached one.
    Camera _detachedCamera;
    BezierRenderer _bezierRenderer;

    // ---- Markers, marbles, highlighters and text on the field ----
public:
    // The loaded marker of a file name, loading it on first use; null when no
    // marker folder has a picture of that name (stand-in until the marker lookup lands).
    PerformerMarker* GetPerformerMarker(const wxString& name);
    // The marker that writes one character (stand-in: the character's own name).
    PerformerMarker* GetCharacterMarker(const wxString& text);
    bool LoadPerformerMarker(const wxString& name);
    void DrawPerformerMarker(const wxString& name);
    wxBitmap CreatePerformerMarkerBitmap(const wxString& name, const wxColour& colour);
    void DrawGLChars(const wxString& text);
    void DrawMarble(const VECTOR3& point, unsigned int texture, float factor);
    void DrawBlueMarble(const VECTOR3& point);
    void DrawGreenMarble(const VECTOR3& point);
    void DrawOrangeMarble(const VECTOR3& point);
    void DrawRedMarble(const VECTOR3& point);
    void DrawYellowMarble(const VECTOR3& point);
    void BeginBillboard(const VECTOR3& point);
    void EndBillboard();
    void DrawDot();
    void DrawHighlight();
    void DrawCircleHighlight();
    void DrawSelectionHighlight();
    void DrawTriangleHighlight();
    void DrawCircleHighlightBitmap(wxDC* dc, const wxPoint& point);
    void DrawEquipment(int equipmentId);
    void DrawEditorBackdrop(int unused);
    // The canvas's raster font, for text when no marker pictures are installed.
    void SetBitmapFont(const GLBitmapFont* font) { _bitmapFont = font; }
    // The folders searched for marker pictures, in order (the last that has a picture wins).
    static std::vector<wxString> GetPerformerMarkerFolders();

    int GetModifiers() const override;
    bool IsKeyDown(int key) const override;
    bool IsLeftButtonDown() const override;
    float GetRotateHandleDistance() const override;

private:
    // Half the marble's size on the screen, following the camera's zoom.
    float prv_MarbleScale(float factor) const;
    void prv_WarnMissingMarkerOnce(const wxString& name);

    std::map<wxString, std::unique_ptr<PerformerMarker>> _performerMarkers;
    // Names looked for and not found: searched once, warned about once.
    std::set<wxString> _missingMarkers;
    std::set<wxString> _warnedMarkers;
    const GLBitmapFont* _bitmapFont = nullptr;
};
