#pragma once

#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/VECTOR2.h"
#include "foundation/JsonValue.h"
#include "foundation/VECTOR3.h"
#include "forms/BullPen.h"
#include "view/SurroundingSets.h"
#include "view/Camera.h"
#include "motion/BezierRenderer.h"
#include "view/BodyRenderer.h"
#include "view/CameraGlide.h"
#include "view/FieldFrameCache.h"
#include "view/PicturePreload.h"
#include "view/SpriteBatch.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <boost/serialization/access.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/version.hpp>

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class wxDC;
class wxWindow;
class CanvasGridIterator;
class EquipmentTexture;
class GLBitmapFont;
class GuiPagePainter;
class PerformerMarker;
class Selection;

// The field renderer: the GL resources, fonts and pictures that show the field
// settings (kept as the document's FieldSettings), the equipment list, one per
// process. Lengths are in field units (ten feet).
// It is the field view the drill model asks (installed while it exists), and the
// body renderer it leases (the models folder's model control) drives the performers' bodies.
class Gui : public FieldView {
public:
    static Gui* Instance();
    static void DeleteInstance();
    // Whether the renderer exists, without making one.
    static bool HasInstance();

    void SetCamera(Camera* camera) { _camera = camera; }
    Camera* GetCamera() { return _camera; }
    // The camera's moves between views, stepped by the canvas at every frame.
    CameraGlide& GetCameraGlide() { return _cameraGlide; }
    // A canvas going away takes its camera back, if the renderer still uses it.
    static void ReleaseCamera(const Camera* camera);

    // GL resources, once the canvas's context is current.
    void InitGL();
    void CreateField() override;
    void CreateGrid() override;
    void CreateSkyboxTextures() override;
    // The field's pictures, once per context: what the first frame of the 2D field
    // shows at once, the rest left for LoadDeferredPicture or its first use.
    void CreateTextures();
    // Loads one picture start-up left for later; true while more wait. Needs the
    // canvas's context current (the canvas calls it in idle time).
    bool LoadDeferredPicture();
    bool HasDeferredPictures() const { return !_deferredPictures.empty(); }
    // A window picture that no first frame shows (a button's hover or disabled look):
    // read in idle time once the canvas has drawn its first frame.
    void DeferWindowPicture(std::function<void()> load) { prv_Defer(kWindowPictures, std::move(load)); }
    // What CreateTextures loads at once for a field look (40 grass, 41 paper), for
    // reading ahead before the renderer is there.
    static std::vector<PicturePreload::Picture> FirstFramePictures(int canvasTextureType, bool customField);
    // Deletes the field and grid lists and the fonts, then initialises again
    // (a new drill); the textures stay.
    void ResetGL();
    void CreateHighlightTextures();
    void CreateMarbleTextures();
    // The three pictures of one marble colour (by the order of the files: blue, yellow, orange, green, red).
    void CreateMarbleTextures(int fileIndex);
    void CreateGrassTextures();
    void CreateFieldNumbersTextures();
    void CreateEquipmentTextures();
    void CreateDotTexture();
    // An empty entry for every marker picture installed or in the user's folder;
    // each picture is loaded on its first lookup.
    void CreatePerformerMarkerList();
    // An alpha texture of the picture and a square list of half the size drawing it in the current colour.
    // Compiles into list a rectangle of the given half sizes drawing texture (blended
    // with the current colour when blendEnvironment is set).
    static void CompileTexturedRect(unsigned int list, unsigned int texture, float halfWidth, float halfHeight,
                                    bool blendEnvironment);
    // Binds texture (repeat, linear filters) and uploads the picture's alpha; a
    // picture without alpha is taken as opaque.
    static void UploadAlphaTexture(unsigned int texture, const wxImage& image);
    bool CreateSelectionTexture(wxImage& image, const wxString& path, unsigned int& texture, unsigned int& list,
                                float half);
    void CreateMarbleTexture(const wxString& path, unsigned int& texture, unsigned int& list, float half);
    bool CreateRGBGLTexture(unsigned int& texture, const wxString& path, wxBitmapType type);
    void ClearFloorTexture();
    // Finds the picture (moved files are looked for), sizes it for GL and makes it the floor.
    bool LoadFloorTexture(wxString path);
    // A picture file as a texture image with power-of-two sides; extent is the part it covers.
    static bool LoadAndSizeTextureForGL(const wxString& path, wxImage& image, VECTOR2& extent);
    static void SizeImageForGL(wxImage& image, VECTOR2& extent);
    // The marker file name that writes one character ("a" aa.png, "A" A.png, "&" and.png).
    static wxString GetCharacterMarkerName(const wxString& text);
    const wxBitmap& GetFloorBitmap() const { return _floorBitmap; }
    unsigned int GetFieldTexture(int slot) const { return _fieldTextures[slot]; }
    unsigned int GetSkyboxTexture(int face) const { return _skyboxTextures[face]; }
    // The main panel's view mode; while rendering (99), the camera's mode.
    int GetViewMode() const override;

    void DrawSkybox(unsigned int renderMode);
    // The field's surface, then the staging pen on it.
    void DrawField(unsigned int renderMode);
    void DrawFieldSurface();
    void DrawBullPen();
    // What the skybox and the field surface are drawn from, for a canvas that keeps them.
    FieldFrameCache::Key GetFieldFrameKey() const;
    // Everything a background drawn under key is drawn from that a later start could
    // see differently: the program and renderer, the key but for its generation (which
    // counts within one run), the canvas record, the display settings it reads and the
    // files of its pictures. The current context's renderer is asked.
    std::string GetFieldFrameFingerprint(const FieldFrameCache::Key& key) const;
    void DrawGrid();
    // The surroundings, when the view's display settings show scenery.
    void DrawScenery(unsigned int renderMode);
    SurroundingSets& GetSurroundings() { return _surroundings; }
    // The grid lines of an axis: 0 the depth lines, 1 the width lines.
    CanvasGridIterator* GetGridIterator(int axis) const {
        return axis == 0 ? _depthIterator.get() : _widthIterator.get();
    }
    // The canvas texture type of the view now shown (40 grass, 41 paper).
    static int GetCanvasTextureType();

    wxColour GetColour(int id) const;

    EquipmentTexture* GetEquipmentTexture(int id) const;
    EquipmentTexture* GetEquipmentTextureByName(const wxString& name) const;
    const wxString& GetEquipmentName(int id) const override;
    int GetEquipmentId(const wxString& name) const override;
    std::list<EquipmentTexture*> GetEquipmentList(const wxString& modelName) const;
    // Every entry of the equipment configuration, in file order.
    const std::vector<std::unique_ptr<EquipmentTexture>>& GetEquipmentTextures() const { return _equipmentTextures; }
    void ClearEquipmentTextures();
    // Appends an entry (the equipment file reader is its only other source).
    void AddEquipmentTexture(std::unique_ptr<EquipmentTexture> entry);
    void AddEquipmentTexture(int id, const wxString& name);

    // The performers' focus marker, pointing along +x from the origin in the
    // current colour: a flat arrow head half a unit long.
    void DrawFocusMarker();
    // The box the equipment and uniform editors show their model in: a floor and
    // walls around the origin, the floor at the model's feet.
    void DrawEditorBackdrop(unsigned int renderMode);
    // Points land on the grid the user sees (the settings' snap type and alignment).
    VECTOR3 SnapToGrid(const VECTOR3& point) const override { return GetFieldSettings().SnapToGrid(point); }
    using FieldView::SnapToGrid;
    // The one drawer of curves and curved moves.
    BezierRenderer* GetBezierRenderer() { return &_bezierRenderer; }

    void UpdateModelAnimation(double timeStep, int part) { _bodies->UpdateModelAnimation(timeStep, part); }
    int NewModelInstance(const wxString& group) { return _bodies->NewModelInstance(group); }
    void SetEquipment(const wxString& model, int instance, int equipmentId) {
        _bodies->SetEquipment(model, instance, equipmentId);
    }
    void SetEquipmentProfile(const wxString& model, int instance, const wxString& profile) {
        _bodies->SetEquipmentProfile(model, instance, profile);
    }
    void SetAnimationTimeFactor(float factor) { _bodies->SetAnimationTimeFactor(factor); }
    // One half of the current performer's body (kBodyTop the top, any other the
    // bottom) under the current matrices; the bodies load on the first call.
    // A body outside the view is neither skinned nor drawn; a performer whose
    // body cannot be loaded is drawn as the low-poly marker, or as a post.
    void RenderModel(int part);
    void RenderLowPolyMarker() { _bodies->RenderMarker(); }
    // The simple figure: the low-poly marker in the performer's marker colour (a post
    // in that colour where the marker could not be loaded).
    void RenderSimplePerformer(const unsigned char rgb[3]);
    // The bodies drawn between these two that are seen small go out in one draw at the end.
    void BeginFarBodies() { _bodies->BeginFarBatch(); }
    void EndFarBodies() { _bodies->EndFarBatch(); }
    // Whether a body standing at the origin of the current matrices can be seen.
    static bool IsBodyInView();
    // Following a performer raises the camera's focus and stops its panning.
    void SetCameraFollowing(bool following) override;
    VECTOR3 GetCameraEye() const override;
    float GetCameraZoomFraction() const override;

    Selection* GetSelection() const { return _selection.get(); }
    bool IsSnapEnabled() const { return GetFieldSettings().IsSnapEnabled(); }
    void SetSnapEnabled(bool enabled) { GetFieldSettings().SetSnapEnabled(enabled); }
    void SetLightingType(int type) { _lightingType = type; }
    // Scene lighting of the bodies on (40) or off.
    void SetLighting(bool on) { _lightingType = on ? 40 : 41; }
    bool IsLighting() const { return _lightingType == 40; }
    int GetLightingType() const { return _lightingType; }
    void SetCanvasName(const wxString& name) { GetFieldSettings().SetCanvasName(name); }
    const wxString& GetCanvasName() const { return GetFieldSettings().GetCanvasName(); }
    void SetFloorTextureName(const wxString& name) { GetFieldSettings().SetFloorTextureName(name); }
    int GetFieldType() const { return GetFieldSettings().GetFieldType(); }
    int GetSelectionType() const { return _selectionType; }
    // The rubber-band shape: 1150 rectangle, 1151 lasso, 1152 dot; the old shape is deleted.
    void SetSelectionType(int type);
    float GetHalfWidth() const { return GetFieldSettings().GetHalfWidth(); }
    float GetHalfDepth() const { return GetFieldSettings().GetHalfDepth(); }

    // Canvas settings: each keeps the values consistent and rebuilds what shows them.
    void SetFieldType(int type, bool resetGrid);
    void SetFieldSize(float widthFeet, float depthFeet);
    void SetGridAlignWidthType(int type, bool rebuild);
    void SetGridAlignDepthType(int type, bool rebuild);
    void SetGridAlignWidth(float feet, bool rebuild);
    void SetGridAlignDepth(float feet, bool rebuild);
    void SetGridDistanceBetweenMajorLines(float feet, int axis);
    void SetGridDistanceBetweenMajorLinesByDivisions(int count, int axis);
    void SerGridDivisionsBetweenMajorLines(int divisions, int axis);
    void SetSnapType(int type) { GetFieldSettings().SetSnapType(type); }
    void SetUseFloorTexture(bool use);
    void SetColourVector(int id, const VECTOR4& colour);
    void SetColour(int id, wxColour colour);
    void ResetGrassColours();
    void ResetPaperColours();
    void ResetImageColours() { GetFieldSettings().ResetImageColours(); }
    // The colours of yard lines, grid lines and numbers on printed pages back to their greys.
    void ResetPrintColours() { ResetImageColours(); }
    // The pen width of the field's outline on printed pages.
    int GetOutlineThickness() const { return GetFieldSettings().GetBorderWidth(); }
    void SetOutlineThickness(int thickness) { GetFieldSettings().SetBorderWidth(thickness); }
    // The width text of a point; the depth text is set.
    wxString GetReadablePosition(const VECTOR3& position, wxString& depthText, bool shortNames) const;
    int* GetCanvasImageOffset() { return _canvasImageOffset; }

    // The "canvas" member of the drill JSON; false (field unchanged) for a canvas that cannot be drawn.
    void EmitJson(JsonValue& parent) const { GetFieldSettings().EmitJson(parent); }
    bool ConvertJson(const JsonValue& canvas) { return GetFieldSettings().ConvertJson(canvas); }
    wxString GetFieldTypeName() const { return GetFieldSettings().GetFieldTypeName(); }

    // The canvas record: the field settings, written with the renderer's class version.
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const {
        GetFieldSettings().save(ar, version);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        wxLogStatus("Gui::load");
        GetFieldSettings().load(ar, version);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
    void OnFieldSettingsLoaded(int previousFieldType) override;

    // Canvas files (.cnv): the open and save dialogs and the files themselves. A
    // file that cannot be read is reported and leaves the field as it was.
    bool ChooseAndLoadField(wxWindow* parent);
    bool LoadField(wxString path, wxWindow* parent);
    bool SaveFieldAs(wxWindow* parent);
    // Writes the canvas file through the safe writer: a failed write keeps the
    // saved one (and says why), a linked file stays linked.
    bool WriteField(const wxString& path, wxString& error) const;
    // Writes the canvas file and names it the field's canvas; a failure is shown.
    bool SaveField(const std::string& path);

    // The whole canvas on a device context (print page, printer, PDF), 10 units
    // a foot, the field's top left at (0, one major depth step); pdf selects the
    // larger numbers and the baseline correction of PDF documents.
    void DrawCanvasImage(wxDC* dc, bool pdf);

    // Whether the next InitGL builds the textures (set again by the destructor).
    static bool AreTexturesNeeded();

private:
    friend class boost::serialization::access;
    Gui();
    ~Gui() override;
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    void prv_Rebuild();
    // The file as given, or of the same name in the canvases folder, or where the user finds it.
    static bool prv_FindMovedFile(wxString& path);
    void prv_CompileYardTick(const VECTOR4* colours, unsigned int lineTexture, bool textured);
    void prv_DrawFieldPass(int pass, const VECTOR4* colours, int textureType, bool textured);
    // The first overlay on the second texture unit, spanning the field of half sizes w, d.
    void prv_BeginOverlayUnit(unsigned int texture, float w, float d);
    void prv_EndOverlayUnit();
    // Whether the field, drawn next, covers its place opaquely and upright on the
    // view; hole gets that place in view coordinates (left, bottom, right, top).
    bool prv_OpaqueFieldOnView(const float* projection, float* hole) const;
    void prv_DrawMarkings(const VECTOR4* colours, unsigned int lineTexture, int firstDigitList, bool textured);
    void prv_DrawGridLabel(const wxString& label, float x, float y);
    // Loads the marker pictures of the grid's labels, which a list being compiled cannot.
    void prv_LoadGridLabelMarkers();
    void prv_EnsureFonts();
    void prv_DrawImageGrid(wxDC* dc, bool pdf, float fieldWidth, float fieldDepth);
    void prv_DrawImageMarkings(wxDC* dc, bool pdf, float fieldWidth, float fieldDepth);

    Camera* _camera = nullptr;
    CameraGlide _cameraGlide;
    SurroundingSets _surroundings;
    // The performers' bodies, the marker and the model props, from the Gui's making to its end.
    BodyRenderer::Lease _bodies;
    std::unique_ptr<GuiPagePainter> _pagePainter;
    int _selectionType = 1150;
    std::unique_ptr<Selection> _selection;
    int _canvasImageOffset[2] = {0, 0};
    std::unique_ptr<CanvasGridIterator> _depthIterator;
    std::unique_ptr<CanvasGridIterator> _widthIterator;
    std::unique_ptr<GLBitmapFont> _labelGlyphs;
    std::unique_ptr<wxFont> _numberFont;
    std::unique_ptr<wxFont> _labelFont;
    unsigned int _yardTickList = 0;
    unsigned int _gridList = 0;
    unsigned int _fieldList = 0;
    unsigned int _fieldTextures[32] = {};
    // Which yard-digit pictures loaded (white 0..5, black 6..11).
    bool _digitLoaded[12] = {};
    // Pictures left for later, in the order idle time loads them, each in a group
    // that a drawing needing it loads at once.
    enum : unsigned int {
        kGrassTurf = 1,
        kPaperTurf = 2,
        kWhiteDigits = 4,
        kBlackDigits = 8,
        kSkySides = 16,
        kWindowPictures = 32,
        kMarbles = 64
    };
    struct DeferredPicture {
        unsigned int group;
        std::function<void()> load;
    };
    std::deque<DeferredPicture> _deferredPictures;
    void prv_Defer(unsigned int group, std::function<void()> load);
    void prv_DropDeferred(unsigned int groups);
    void prv_EnsurePictures(unsigned int groups);
    void prv_LoadSkyFace(const wxString& folder, int face);
    // The turf of the looks named (kGrassTurf, kPaperTurf), with the clouds overlay if asked.
    void prv_LoadTurf(unsigned int looks, bool clouds);
    // Step 0 the look's overlay, steps 1 and 2 its lines and its ground.
    void prv_LoadTurfStep(unsigned int look, int step);
    void prv_CreateDigitNames();
    void prv_LoadDigit(int set, int digit);
    std::vector<std::unique_ptr<EquipmentTexture>> _equipmentTextures;
    unsigned int _skyboxTextures[6] = {};
    wxBitmap _circleBitmap;
    wxBitmap _floorBitmap;
    wxImage _dotImage;
    unsigned int _dotTexture = 0;
    unsigned int _dotList = 0;
    unsigned int _circleTexture = 0;
    unsigned int _circleList = 0;
    wxImage _squareImage;
    unsigned int _squareTexture = 0;
    unsigned int _squareList = 0;
    wxImage _triangleImage;
    unsigned int _triangleTexture = 0;
    unsigned int _triangleList = 0;
    unsigned int _marbleTextures[30] = {};
    int _lightingType = 40;
    bool _glReady = false;
    SpriteBatch _spriteBatch;
    // Changes whenever the field's lists or pictures are made again.
    unsigned int _fieldGeneration = 0;
    // Until the canvas hands over its camera, callers get this detached one.
    Camera _detachedCamera;
    BezierRenderer _bezierRenderer;

    // ---- Markers, marbles, highlighters and text on the field ----
public:
    // The loaded marker of a file name, loading it on first use; null when no
    // marker folder has a picture of that name.
    PerformerMarker* GetPerformerMarker(const wxString& name);
    // The markers known by file name, loaded or listed and not yet loaded.
    const std::map<wxString, std::unique_ptr<PerformerMarker>>& GetPerformerMarkers() const {
        return _performerMarkers;
    }
    // The marker that writes one character.
    PerformerMarker* GetCharacterMarker(const wxString& text);
    bool LoadPerformerMarker(const wxString& name);
    void DrawPerformerMarker(const wxString& name);
    // While open, markers and the characters of labels are gathered and drawn together at its close.
    SpriteBatch& GetSpriteBatch() { return _spriteBatch; }
    wxBitmap CreatePerformerMarkerBitmap(const wxString& name, const wxColour& colour);
    void DrawGLChars(const wxString& text);
    void DrawMarble(const VECTOR3& point, int slot, float factor);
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
    void prv_ReleaseMarker(PerformerMarker* marker);
    void prv_DrawMarker(PerformerMarker* marker, const wxString& name);

    // A label's character pictures and their places, found once for each text: a frame
    // writes every performer's name, and looking up each letter's picture by name costs
    // more than drawing it. Markers keep their place, so the pointers stay valid until a
    // picture is loaded again, which empties the cache.
    struct LabelPicture {
        std::vector<PerformerMarker*> glyphs;
        // Where each glyph goes, from the label's start, before the label's scale.
        std::vector<float> advances;
        float start = 0.0f;
    };
    const LabelPicture& prv_GetLabelPicture(const wxString& text);
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::wstring_view text) const { return std::hash<std::wstring_view>()(text); }
    };
    std::unordered_map<std::wstring, LabelPicture, TextHash, std::equal_to<>> _labelPictures;

    std::map<wxString, std::unique_ptr<PerformerMarker>> _performerMarkers;
    // Where each listed picture was found, for those outside the searched folders.
    std::map<wxString, wxString> _listedMarkerPaths;
    // Names looked for and not found: searched once, warned about once.
    std::set<wxString> _missingMarkers;
    std::set<wxString> _warnedMarkers;
    const GLBitmapFont* _bitmapFont = nullptr;
};

BOOST_CLASS_VERSION(Gui, FieldSettings::kVersion)
