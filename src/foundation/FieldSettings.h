#pragma once

#include "foundation/CanvasColourSet.h"
#include "foundation/CanvasGridNumbering.h"
#include "foundation/JsonValue.h"
#include "foundation/VECTOR3.h"
#include "foundation/VECTOR4.h"
#include "foundation/wxStringBoostSerialization.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/version.hpp>
#include <wx/colour.h>
#include <wx/log.h>
#include <wx/string.h>

#include <memory>
#include <string>

class BullPen;

// The field a drill is drawn on, as the document keeps it: size, field type,
// grid, alignment, snapping, colours, floor picture, staging area and grid
// labels. Lengths are in field units (ten feet) except the major grid
// distances, which stay in feet. The window side draws from these values and
// rebuilds its pictures when they change; the setters here only keep the
// values consistent and say whether anything changed.
class FieldSettings {
public:
    static constexpr unsigned int kVersion = 10;

    enum FieldType : int {
        kCollegeFootball = 417,
        kHighSchoolFootball = 418,
        kCustom = 419,
        kPerfectCollegeFootball = 420,
        kPerfectHighSchoolFootball = 421,
        kWideFootball = 422,
        kNFLFootball = 423,
    };
    enum SnapType : int { kSnapWhole = 413, kSnapHalf = 414, kSnapQuarter = 415, kSnapNone = 416 };
    enum Axis : int { kAxisWidth = 16, kAxisDepth = 17 };
    enum WidthAlignType : int { kAlignLeft = 0, kAlignCentreWidth = 1, kAlignRight = 2, kAlignCustomWidth = 3 };
    enum DepthAlignType : int {
        kAlignFront = 0,
        kAlignFrontHash = 1,
        kAlignCentreDepth = 2,
        kAlignBackHash = 3,
        kAlignBack = 4,
        kAlignCustomDepth = 5,
    };
    // Grid-line counts beyond these are refused: the grid would never finish drawing.
    static constexpr int kMaxDivisions = 1000;

    FieldSettings();
    FieldSettings(const FieldSettings&) = default;
    FieldSettings& operator=(const FieldSettings&) = default;

    // The values a new canvas starts from: a college football field, 7.5 ft
    // grid in four divisions, whole-step snapping and the default colours.
    void SetDefaults();

    // Field type and size. SetFieldType gives false for an unknown type (kept
    // all the same); skyboxChanged says whether the surroundings change look.
    bool SetFieldType(int type, bool resetGrid, bool* skyboxChanged = nullptr);
    static bool IsFootballType(int type);
    // Feet; -1 keeps that side. A size that is not positive is refused whole.
    bool SetFieldSize(float widthFeet, float depthFeet);
    void SetHashOffset(float offset) { _hashOffset = offset; }

    // Alignment: false when the type does not change (nothing recomputed).
    bool SetGridAlignWidthType(int type);
    bool SetGridAlignDepthType(int type);
    void SetGridAlignWidth(float feet);
    void SetGridAlignDepth(float feet);

    // Grid spacing by axis id (16 width, 17 depth); false for another id or a
    // value that would leave no grid to draw.
    bool SetGridDistanceBetweenMajorLines(float feet, int axis);
    bool SetGridDistanceBetweenMajorLinesByDivisions(int count, int axis);
    bool SetGridDivisionsBetweenMajorLines(int divisions, int axis);

    void SetSnapType(int type);
    void SetSnapEnabled(bool enabled) { _snapEnabled = enabled; }

    // Colours by the ids of the colour table; SetColour* give true when the
    // drawn field depends on the change (the grass record).
    bool SetColourVector(int id, const VECTOR4& colour);
    bool SetColour(int id, const wxColour& colour);
    wxColour GetColour(int id) const;
    void ResetGrassColours();
    void ResetPaperColours();
    void ResetImageColours();
    // The record in use for a canvas texture type (40 grass, 41 paper).
    const CanvasColourSet& GetColourSet(int textureType) const {
        return textureType == 41 ? _paperColours : _grassColours;
    }
    CanvasColourSet& GetGrassColours() { return _grassColours; }
    CanvasColourSet& GetPaperColours() { return _paperColours; }

    VECTOR3 SnapToGrid(const VECTOR3& point) const;
    // Feet between minor lines on an axis (0 width, 1 depth).
    float GetMinorGridStep(int axis) const;

    // The "canvas" member of the drill JSON. A canvas that cannot be drawn (no
    // size, no grid distance) is refused with false and changes nothing.
    void EmitJson(JsonValue& parent) const;
    bool ConvertJson(const JsonValue& canvas);
    wxString GetFieldTypeName() const;

    // A football field described in words: the width text is returned, the
    // depth text set (reference-line names of the settings).
    wxString GetReadableFootballPosition(const VECTOR3& position, wxString& depthText, bool shortNames) const;

    float GetScale() const { return _scale; }
    void SetScale(float scale) { _scale = scale; }
    float GetHalfWidth() const { return _halfWidth; }
    float GetHalfDepth() const { return _halfDepth; }
    void SetHalfSize(float halfWidth, float halfDepth) {
        _halfWidth = halfWidth;
        _halfDepth = halfDepth;
    }
    float GetHashOffset() const { return _hashOffset; }
    int GetSnapType() const { return _snapType; }
    bool IsSnapEnabled() const { return _snapEnabled; }
    int GetDivisions(int axisIndex) const { return axisIndex == 0 ? _widthDivisions : _depthDivisions; }
    float GetMajorDistance(int axisIndex) const { return axisIndex == 0 ? _widthMajorDistance : _depthMajorDistance; }
    float GetAlignment(int axisIndex) const { return axisIndex == 0 ? _widthAlignment : _depthAlignment; }
    int GetWidthAlignType() const { return _widthAlignType; }
    int GetDepthAlignType() const { return _depthAlignType; }
    int GetGridType() const { return _gridType; }
    void SetGridType(int type) { _gridType = type; }
    int GetFieldType() const { return _fieldType; }
    bool IsUseFloorTexture() const { return _useFloorTexture; }
    void SetUseFloorTexture(bool use) { _useFloorTexture = use; }
    float GetFloorTexExtentS() const { return _floorTexExtentS; }
    float GetFloorTexExtentT() const { return _floorTexExtentT; }
    void SetFloorTexExtents(float s, float t) {
        _floorTexExtentS = s;
        _floorTexExtentT = t;
    }
    const wxString& GetFloorTextureName() const { return _floorTextureName; }
    void SetFloorTextureName(const wxString& name) { _floorTextureName = name; }
    short GetMarbleVariant() const { return _marbleVariant; }
    void SetMarbleVariant(short variant) { _marbleVariant = variant; }
    const wxString& GetCanvasName() const { return _canvasName; }
    void SetCanvasName(const wxString& name) { _canvasName = name; }
    int GetBorderWidth() const { return _borderWidth; }
    void SetBorderWidth(int width) { _borderWidth = width; }
    CanvasGridNumbering& GetNumbering() { return _numbering; }
    const CanvasGridNumbering& GetNumbering() const { return _numbering; }
    BullPen* GetBullPen() const { return _bullPen.get(); }
    // The staging area is a form: forms registers how a new one is made.
    using BullPenMaker = std::shared_ptr<BullPen> (*)();
    static void SetBullPenMaker(BullPenMaker maker);

    // Empty when the values can be drawn; otherwise why not.
    wxString CheckDrawable() const;

    // The archive bodies are in forms/FieldSettingsArchive.h (they archive the
    // staging area); forms/FieldSettingsArchive.cpp makes them for the drill archives.
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const;
    // Reads the whole record before anything changes: a damaged or newer
    // record throws and leaves these settings as they were. When these are the
    // field view's settings, the view then rebuilds what it shows.
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    template <class Archive>
    void prv_Read(Archive& ar, unsigned int version);
    void prv_CalculateGridAlignX();
    void prv_CalculateGridAlignY();
    static std::string prv_ColourText(const wxColour& colour);
    static void prv_ReadColour(const std::string& text, wxColour& colour);
    void prv_AfterLoad(int previousFieldType);
    static BullPenMaker& prv_BullPenMaker();

    float _scale = 1.0f;
    float _halfWidth = 18.0f;
    float _halfDepth = 8.0f;
    float _hashOffset = 2.0f;
    int _snapType = kSnapWhole;
    bool _snapEnabled = true;
    float _widthAlignment = 0.0f;
    int _widthAlignType = kAlignCentreWidth;
    float _depthAlignment = 0.0f;
    int _depthAlignType = kAlignFront;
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
    int _fieldType = kCollegeFootball;
    short _marbleVariant = 1;
    wxString _floorTextureName;
    bool _useFloorTexture = false;
    float _floorTexExtentS = 1.0f;
    float _floorTexExtentT = 1.0f;
    wxString _canvasName = "NONE";
    CanvasGridNumbering _numbering;
    // Shared by copies: a loaded record brings a new pen, an old one keeps the pen.
    std::shared_ptr<BullPen> _bullPen;
};

BOOST_CLASS_VERSION(FieldSettings, FieldSettings::kVersion)
