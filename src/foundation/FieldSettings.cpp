/*
 * Keeps the field's type, size, grid, snapping and colours, and turns field points into snapped
 * points or readable positions. Sizes are half extents from the centre in field units of ten feet,
 * while major grid distances stay in feet, so the code converts wherever the two meet. Edge and
 * hash alignments derive from the size and hash offset, which is why SetFieldSize works them out
 * again. JSON is read into a copy that replaces the object only once CheckDrawable accepts it.
 */
#include "foundation/FieldSettings.h"

#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"

#include <wx/intl.h>

#include <cmath>

namespace {

struct FootballField {
    int type;
    float widthFeet, depthFeet, hashOffset;
};

constexpr FootballField kFootballFields[] = {
    {FieldSettings::kCollegeFootball, 360.0f, 160.0f, 2.0f},
    {FieldSettings::kHighSchoolFootball, 360.0f, 160.0f, 2.666f},
    {FieldSettings::kPerfectCollegeFootball, 360.0f, 157.5f, 1.875f},
    {FieldSettings::kPerfectHighSchoolFootball, 360.0f, 157.5f, 2.625f},
    {FieldSettings::kWideFootball, 390.0f, 195.0f, 2.55f},
    {FieldSettings::kNFLFootball, 360.0f, 160.0f, 0.925f},
};

// Points into the constant table, so the result stays valid; null means the type has no fixed
// size.
const FootballField* prv_FindFootball(int type) {
    for (const FootballField& field : kFootballFields) {
        if (field.type == type) {
            return &field;
        }
    }
    return nullptr;
}

// GetFieldTypeName writes these names and ConvertJson looks them up, so a renamed entry would make
// canvases already written under the old name read back as kCustom.
struct TypeName {
    int type;
    const char* name;
};

// 422 has no name of its own: it goes out as "custom".
constexpr TypeName kTypeNames[] = {
    {FieldSettings::kCollegeFootball, "collegeFootball"},
    {FieldSettings::kPerfectCollegeFootball, "perfectCollegeFootball"},
    {FieldSettings::kHighSchoolFootball, "highSchoolFootball"},
    {FieldSettings::kPerfectHighSchoolFootball, "perfectHighSchoolFootball"},
    {FieldSettings::kNFLFootball, "NFLFootball"},
};

// Any value other than the two axis constants gives -1, which the public grid setters use to
// refuse the call.
int prv_AxisIndex(int axis) {
    return axis == FieldSettings::kAxisWidth ? 0 : axis == FieldSettings::kAxisDepth ? 1 : -1;
}

// A missing key or a value that is no object yields a shared null, so lookups can be chained
// through absent levels. Otherwise the result refers into the object passed in, which must outlive
// it.
const JsonValue& prv_Member(const JsonValue& object, const char* key) {
    static const JsonValue null;
    if (object.is_object()) {
        auto it = object.find(key);
        if (it != object.end()) {
            return *it;
        }
    }
    return null;
}

const JsonValue& prv_Element(const JsonValue& array, std::size_t index) {
    static const JsonValue null;
    return array.is_array() && index < array.size() ? array[index] : null;
}

// Fractions are cut off towards zero, so 4.9 gives 4; infinities, NaN and values that are not
// numbers give 0.
int prv_JsonInt(const JsonValue& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        return std::isfinite(d) ? static_cast<int>(d) : 0;
    }
    return value.is_number() ? static_cast<int>(value.get<long long>()) : 0;
}

// The finite test is needed besides the comparison, because infinity is also greater than zero.
bool prv_IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

// Minor steps from a reference, rounded to quarters; an exact half quarter rounds down.
double prv_QuarterSteps(double distance, double quarter) {
    // A zero quarter comes from a grid without divisions and must be caught before the division
    // below.
    if (quarter == 0.0) {
        return 0.0;
    }
    double whole = 0.0;
    // On the default grid a quarter is 7.5 / 40 / 4 = 0.046875 units. A distance of 0.17 is 3.63
    // quarters, so whole gives 0.75 steps and the fraction above 0.5 raises them to 1.0.
    const double fraction = std::modf(std::fabs(distance / quarter), &whole);
    double steps = whole / 4.0;
    if (fraction > 0.5) {
        steps += 0.25;
    }
    return steps;
}

}  // namespace

// A new field is a whole one (the renderer sets the same values again once it can draw).
FieldSettings::FieldSettings() { SetDefaults(); }

// One maker serves all objects. Keeping it in a function-local static lets it be installed before
// the first FieldSettings is built, even during static initialisation.
FieldSettings::BullPenMaker& FieldSettings::prv_BullPenMaker() {
    static BullPenMaker maker = nullptr;
    return maker;
}

// Takes effect at the next SetDefaults; objects already built keep the bull pen they have.
void FieldSettings::SetBullPenMaker(BullPenMaker maker) { prv_BullPenMaker() = maker; }

void FieldSettings::SetDefaults() {
    // A new drill's performers start without anyone waiting beside the field.
    const BullPenMaker maker = prv_BullPenMaker();
    _bullPen = maker != nullptr ? maker() : nullptr;
    _canvasName = "NONE";
    // Half extents in field units: 18 and 8 stand for 360 by 160 feet, the size the college type
    // sets again below.
    _halfWidth = 18.0f;
    _halfDepth = 8.0f;
    _scale = 1.0f;
    _gridType = 600;
    _widthMajorDistance = _depthMajorDistance = 7.5f;
    _widthDivisions = _depthDivisions = 4;
    // Also sets the hash offset and, through SetFieldSize, the alignment. The align types are not
    // reset here, so the alignment follows whichever ones the object holds.
    SetFieldType(kCollegeFootball, true);
    _snapType = kSnapWhole;
    _snapEnabled = true;
    ResetImageColours();
    ResetGrassColours();
    ResetPaperColours();
    _borderWidth = 12;
}

// This includes kWideFootball, which SetFieldType treats apart from the other football types.
bool FieldSettings::IsFootballType(int type) { return prv_FindFootball(type) != nullptr; }

// Football types take their size and hash offset from the table, while kCustom keeps the current
// size. A type that is neither returns false after a warning. When skyboxChanged is given, it
// receives whether the switch calls for another skybox.
bool FieldSettings::SetFieldType(int type, bool resetGrid, bool* skyboxChanged) {
    const int previous = _fieldType;
    _fieldType = type;
    bool skybox = false;
    const FootballField* football = prv_FindFootball(type);
    // kWideFootball stays out of this block, so choosing it leaves the grid, canvas name and floor
    // texture alone even when resetGrid is set.
    if (football != nullptr && type != kWideFootball) {
        if (resetGrid) {
            _useFloorTexture = false;
            _floorTextureName.clear();
            _canvasName = "NONE";
            _widthMajorDistance = _depthMajorDistance = 7.5f;
            _widthDivisions = _depthDivisions = 4;
        }
        // The skybox flag is raised on leaving custom for one of these types, and below on
        // entering custom; moving between two football types leaves it down.
        skybox = previous == kCustom;
    } else if (type == kCustom && previous != kCustom) {
        skybox = true;
        // A custom canvas has no hash lines, so the depth alignment goes to the front edge instead
        // of staying on a hash.
        SetGridAlignDepthType(kAlignFront);
    }
    if (skyboxChanged != nullptr) {
        *skyboxChanged = skybox;
    }
    if (football != nullptr) {
        // Must be set before SetFieldSize, which derives the hash alignments from it.
        _hashOffset = football->hashOffset;
        SetFieldSize(football->widthFeet, football->depthFeet);
        return true;
    }
    if (type == kCustom) {
        return true;
    }
    wxLogWarning("FieldSettings::SetFieldType DEFAULTED, INVALID TYPE");
    return false;
}

// A value of -1 leaves that dimension as it is. Both are checked before either is stored, so a
// refused call changes nothing.
bool FieldSettings::SetFieldSize(float widthFeet, float depthFeet) {
    const bool widthOk = widthFeet == -1.0f || prv_IsPositive(widthFeet);
    const bool depthOk = depthFeet == -1.0f || prv_IsPositive(depthFeet);
    if (!widthOk || !depthOk) {
        wxLogError("FieldSettings::SetFieldSize refused %g x %g ft: a field needs a positive size", widthFeet,
                   depthFeet);
        return false;
    }
    if (widthFeet != -1.0f) {
        // The factor 0.05 halves the extent and turns feet into field units in one step: 360 feet
        // gives 18.
        _halfWidth = widthFeet * 0.05f;
    }
    if (depthFeet != -1.0f) {
        _halfDepth = depthFeet * 0.05f;
    }
    // Alignments tied to an edge have to move with it; custom ones keep their value.
    prv_CalculateGridAlignX();
    prv_CalculateGridAlignY();
    return true;
}

// Returns whether the type changed. Choosing kAlignCustomWidth keeps the current alignment value,
// because the calculation has no case for it.
bool FieldSettings::SetGridAlignWidthType(int type) {
    if (type == _widthAlignType) {
        return false;
    }
    _widthAlignType = type;
    prv_CalculateGridAlignX();
    return true;
}

// On a custom field a hash type is turned into kAlignFront by the calculation.
bool FieldSettings::SetGridAlignDepthType(int type) {
    if (type == _depthAlignType) {
        return false;
    }
    _depthAlignType = type;
    prv_CalculateGridAlignY();
    return true;
}

// The distance is measured from the field's centre. Marking the type as custom keeps
// prv_CalculateGridAlignX from overwriting it at the next resize.
void FieldSettings::SetGridAlignWidth(float feet) {
    _widthAlignment = feet * 0.1f;
    _widthAlignType = kAlignCustomWidth;
}

// Negative values lie towards the front: -20 feet is stored as -2.0, and the custom type keeps it
// through a resize.
void FieldSettings::SetGridAlignDepth(float feet) {
    _depthAlignment = feet * 0.1f;
    _depthAlignType = kAlignCustomDepth;
}

// The centre is 0 and left is negative. A custom alignment reaches the default case and stays as
// it was set.
void FieldSettings::prv_CalculateGridAlignX() {
    switch (_widthAlignType) {
        case kAlignLeft:
            _widthAlignment = -_halfWidth;
            break;
        case kAlignCentreWidth:
            _widthAlignment = 0.0f;
            break;
        case kAlignRight:
            _widthAlignment = _halfWidth;
            break;
        default:
            break;
    }
}

void FieldSettings::prv_CalculateGridAlignY() {
    // The stored type itself is replaced, so the hash alignment does not come back when the field
    // later becomes a football field.
    if (_fieldType == kCustom && (_depthAlignType == kAlignFrontHash || _depthAlignType == kAlignBackHash)) {
        wxLogWarning(
            "FieldSettings::prv_CalculateGridAlignY: Custom canvas cannot have depth grid alignment on a hash.");
        _depthAlignType = kAlignFront;
    }
    switch (_depthAlignType) {
        case kAlignFront:
            _depthAlignment = -_halfDepth;
            break;
        case kAlignFrontHash:
            // With the college offset of 2.0 the front hash lies at -2.0 and the back hash at 2.0.
            _depthAlignment = -_hashOffset;
            break;
        case kAlignCentreDepth:
            _depthAlignment = 0.0f;
            break;
        case kAlignBackHash:
            _depthAlignment = _hashOffset;
            break;
        case kAlignBack:
            _depthAlignment = _halfDepth;
            break;
        default:
            break;
    }
}

// The distance is kept in feet, unlike sizes and alignments. An unknown axis or a distance that is
// not positive returns false and changes nothing.
bool FieldSettings::SetGridDistanceBetweenMajorLines(float feet, int axis) {
    const int index = prv_AxisIndex(axis);
    if (index < 0) {
        return false;
    }
    if (!prv_IsPositive(feet)) {
        wxLogError("FieldSettings::SetGridDistanceBetweenMajorLines refused %g ft: grid lines need a positive distance",
                   feet);
        return false;
    }
    (index == 0 ? _widthMajorDistance : _depthMajorDistance) = feet;
    return true;
}

bool FieldSettings::SetGridDistanceBetweenMajorLinesByDivisions(int count, int axis) {
    const int index = prv_AxisIndex(axis);
    if (index < 0) {
        return false;
    }
    if (count < 0) {
        wxLogError("FieldSettings::SetGridDistanceBetweenMajorLinesByDivisions refused %d lines", count);
        return false;
    }
    const float fullFeet = (index == 0 ? _halfWidth : _halfDepth) * 20.0f;
    // A count of 0 is taken as 1 to avoid dividing by zero, which makes the distance the whole
    // extent.
    return SetGridDistanceBetweenMajorLines(fullFeet / static_cast<float>(count == 0 ? 1 : count), axis);
}

bool FieldSettings::SetGridDivisionsBetweenMajorLines(int divisions, int axis) {
    const int index = prv_AxisIndex(axis);
    if (index < 0) {
        return false;
    }
    // Zero is a valid setting; GetMinorGridStep then answers with the whole major distance.
    if (divisions < 0 || divisions > kMaxDivisions) {
        wxLogError("FieldSettings::SetGridDivisionsBetweenMajorLines refused %d divisions (0 to %d)", divisions,
                   kMaxDivisions);
        return false;
    }
    (index == 0 ? _widthDivisions : _depthDivisions) = divisions;
    return true;
}

void FieldSettings::SetSnapType(int type) {
    // A value outside the range is ignored and the old type stays.
    if (type >= kSnapWhole && type <= kSnapNone) {
        _snapType = type;
    }
}

// Ids 401 to 404 write grass slots 1 to 4, 405 writes those four together, and 409 writes slot 0.
bool FieldSettings::SetColourVector(int id, const VECTOR4& colour) {
    VECTOR4* grass = _grassColours._colours;
    switch (id) {
        case 401:
        case 402:
        case 403:
        case 404:
            grass[id - 400] = colour;
            break;
        case 405:
            for (int slot = 1; slot <= 4; ++slot) {
                grass[slot] = colour;
            }
            break;
        case 409:
            grass[0] = colour;
            break;
        default:
            break;
    }
    return true;
}

// The result is true only for the grass ids, 401 to 405 and 409. Marking, grid and number colours
// are stored as well but return false, so false does not mean that the id was refused.
bool FieldSettings::SetColour(int id, const wxColour& colour) {
    switch (id) {
        case 401:
        case 402:
        case 403:
        case 404:
        case 405:
        case 409:
            // Channels go from 0-255 to 0-1. Alpha is fixed at 1, so any transparency in the
            // wxColour is dropped.
            return SetColourVector(
                id, VECTOR4(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, 1.0f));
        case 411:
            _markingColour = colour;
            return false;
        case 412:
            _majorGridColour = colour;
            return false;
        case 413:
            _minorGridColour = colour;
            return false;
        case 425:
            _numberColour = colour;
            return false;
        default:
            return false;
    }
}

wxColour FieldSettings::GetColour(int id) const {
    auto fromSlot = [this](int slot) {
        const VECTOR4& v = _grassColours._colours[slot];
        // The int cast cuts off rather than rounds: the default green of slot 4 is 0.36 * 255 =
        // 91.8 and comes out as 91.
        return wxColour((unsigned char)(int)(v[0] * 255), (unsigned char)(int)(v[1] * 255),
                        (unsigned char)(int)(v[2] * 255), 255);
    };
    switch (id) {
        case 401:
        case 402:
        case 403:
        case 404:
            return fromSlot(id - 400);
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
        // Id 405 ends here too, since it stands for four slots and has no single colour; the
        // result is an invalid wxColour.
        default:
            return wxColour();
    }
}

// The slot order must match SetColourVector and GetColour: slot 4 is id 404 and slot 0 is id 409.
void FieldSettings::ResetGrassColours() {
    VECTOR4* grass = _grassColours._colours;
    grass[4].Set(0.176f, 0.36f, 0.094f, 1.0f);
    grass[3].Set(0.055f, 0.29f, 0.043f, 1.0f);
    grass[2].Set(1.0f, 1.0f, 1.0f, 1.0f);
    grass[1].Set(1.0f, 1.0f, 1.0f, 1.0f);
    grass[0].Set(0.45f, 0.5f, 0.12f, 1.0f);
}

// SetColour and GetColour have no ids for these slots.
void FieldSettings::ResetPaperColours() {
    VECTOR4* paper = _paperColours._colours;
    paper[0].Set(1.0f, 0.957f, 0.902f, 1.0f);
    paper[1].Set(0.594f, 0.614f, 0.661f, 1.0f);
    paper[2].Set(0.544f, 0.564f, 0.611f, 1.0f);
    paper[3].Set(0.65f, 0.65f, 0.792f, 1.0f);
    paper[4].Set(0.65f, 0.65f, 0.792f, 1.0f);
}

void FieldSettings::ResetImageColours() {
    _markingColour.Set(110, 110, 110);
    _majorGridColour.Set(140, 140, 140);
    _minorGridColour.Set(170, 170, 170);
    _numberColour.Set(140, 140, 140);
}

// Without snapping the point comes back unchanged, including its z; a snapped point has z set to
// 0.
VECTOR3 FieldSettings::SnapToGrid(const VECTOR3& point) const {
    if (!_snapEnabled || _snapType == kSnapNone) {
        return point;
    }
    const double alignment[2] = {_widthAlignment, _depthAlignment};
    // Measured from the alignment, so that points settle on the grid lines as drawn from there and
    // not on multiples of the step from the field's centre.
    const double coordinate[2] = {point[0] - alignment[0], point[1] - alignment[1]};
    double result[2] = {0.0, 0.0};
    for (int a = 0; a < 2; ++a) {
        const int divisions = GetDivisions(a);
        // The factor 10 turns feet into field units: 7.5 feet in 4 divisions is 7.5 / 40 = 0.1875
        // units per minor step.
        const double minor = divisions == 0 ? 0.0 : GetMajorDistance(a) / (divisions * 10.0);
        double step = 0.0;
        switch (_snapType) {
            case kSnapWhole:
                step = minor;
                break;
            case kSnapHalf:
                step = minor / 2.0;
                break;
            case kSnapQuarter:
                step = minor / 4.0;
                break;
            default:
                return point;
        }
        if (step != 0.0) {
            double whole = 0.0;
            // The fraction takes the sign of the coordinate, hence the two tests below. With a
            // step of 0.1875, 0.3 is 1.6 steps and goes to 0.375, while -0.3 goes to -0.375. An
            // exact half stays on the line nearer the alignment.
            const double fraction = std::modf(coordinate[a] / step, &whole);
            result[a] = whole * step;
            if (fraction > 0.5) {
                result[a] += step;
            } else if (fraction < -0.5) {
                result[a] -= step;
            }
        }
    }
    return VECTOR3(static_cast<float>(result[0] + alignment[0]), static_cast<float>(result[1] + alignment[1]), 0.0f);
}

// The result is in feet, and any axis other than 0 counts as depth.
float FieldSettings::GetMinorGridStep(int axis) const {
    const int index = axis == 0 ? 0 : 1;
    const int divisions = GetDivisions(index);
    return divisions > 0 ? GetMajorDistance(index) / static_cast<float>(divisions) : GetMajorDistance(index);
}

wxString FieldSettings::GetFieldTypeName() const {
    for (const TypeName& entry : kTypeNames) {
        if (entry.type == _fieldType) {
            return entry.name;
        }
    }
    return "custom";
}

// The record holds feet, so half extents are multiplied by 20 and alignments by 10, while major
// distances go out as they are. ConvertJson undoes the same factors, and the two must change
// together.
void FieldSettings::EmitJson(JsonValue& parent) const {
    JsonValue canvas = JsonValue::object();
    canvas["size"] = VECTOR3(_halfWidth * 20.0f, _halfDepth * 20.0f, 0.0f).EmitJson(false);
    canvas["type"] = GetFieldTypeName().utf8_string();
    JsonValue widthDivision = JsonValue::object();
    JsonValue depthDivision = JsonValue::object();
    widthDivision["majorDistance"] = static_cast<double>(_widthMajorDistance);
    depthDivision["majorDistance"] = static_cast<double>(_depthMajorDistance);
    widthDivision["minorDivisions"] = _widthDivisions;
    depthDivision["minorDivisions"] = _depthDivisions;
    widthDivision["alignment"] = static_cast<double>(_widthAlignment * 10.0f);
    depthDivision["alignment"] = static_cast<double>(_depthAlignment * 10.0f);
    if (_fieldType == kCustom) {
        // Depth comes before width in this call and in the matching one in ConvertJson, the
        // reverse of the order used around them.
        _numbering.EmitJson(depthDivision, widthDivision);
    }
    JsonValue grid = JsonValue::object();
    grid["widthDivision"] = widthDivision;
    grid["depthDivision"] = depthDivision;
    canvas["grid"] = grid;
    parent["canvas"] = canvas;
}

bool FieldSettings::ConvertJson(const JsonValue& canvas) {
    // Reading into a copy means a refused canvas leaves this object untouched, and settings the
    // JSON does not carry, such as colours and snapping, keep their values.
    FieldSettings read(*this);
    const JsonValue& size = prv_Member(canvas, "size");
    read._halfWidth = cdz::misc::GetJsonNumber(prv_Element(size, 0)) / 20.0f;
    read._halfDepth = cdz::misc::GetJsonNumber(prv_Element(size, 1)) / 20.0f;
    const JsonValue& type = prv_Member(canvas, "type");
    const std::string typeName = type.is_string() ? type.get<std::string>() : std::string();
    // Set before the search, so a missing or unknown name ends up as kCustom.
    read._fieldType = kCustom;
    for (const TypeName& entry : kTypeNames) {
        if (typeName == entry.name) {
            read._fieldType = entry.type;
        }
    }
    const JsonValue& grid = prv_Member(canvas, "grid");
    const JsonValue& width = prv_Member(grid, "widthDivision");
    const JsonValue& depth = prv_Member(grid, "depthDivision");
    read._widthMajorDistance = cdz::misc::GetJsonNumber(prv_Member(width, "majorDistance"));
    read._depthMajorDistance = cdz::misc::GetJsonNumber(prv_Member(depth, "majorDistance"));
    read._widthDivisions = prv_JsonInt(prv_Member(width, "minorDivisions"));
    read._depthDivisions = prv_JsonInt(prv_Member(depth, "minorDivisions"));
    read._widthAlignment = cdz::misc::GetJsonNumber(prv_Member(width, "alignment")) / 10.0f;
    read._depthAlignment = cdz::misc::GetJsonNumber(prv_Member(depth, "alignment")) / 10.0f;
    if (read._fieldType == kCustom) {
        read._numbering.ConvertJson(prv_Member(depth, "numbering"), prv_Member(width, "numbering"));
    }
    // The values above are stored unchecked, so this test has to come before the copy replaces the
    // object.
    const wxString problem = read.CheckDrawable();
    if (!problem.empty()) {
        wxLogError("FieldSettings::ConvertJson refused the canvas: %s", problem);
        return false;
    }
    *this = read;
    return true;
}

// Returns the first problem found, worded for the log with sizes in feet, or an empty string when
// there is none.
wxString FieldSettings::CheckDrawable() const {
    if (!prv_IsPositive(_halfWidth) || !prv_IsPositive(_halfDepth)) {
        return wxString::Format("the field size %g x %g ft is not positive", _halfWidth * 20.0f, _halfDepth * 20.0f);
    }
    if (!prv_IsPositive(_widthMajorDistance) || !prv_IsPositive(_depthMajorDistance)) {
        return wxString::Format("the grid distances %g and %g ft are not positive", _widthMajorDistance,
                                _depthMajorDistance);
    }
    for (int divisions : {_widthDivisions, _depthDivisions}) {
        if (divisions < 0 || divisions > kMaxDivisions) {
            return wxString::Format("%d grid divisions are out of range (0 to %d)", divisions, kMaxDivisions);
        }
    }
    // Zero and negative values are valid here, because alignments are positions on either side of
    // the centre; only infinities and NaN are refused.
    if (!std::isfinite(_widthAlignment) || !std::isfinite(_depthAlignment) || !std::isfinite(_hashOffset)) {
        return "an alignment or hash offset is not a number";
    }
    if (_marbleVariant < 0 || _marbleVariant > 2) {
        return wxString::Format("the marble variant %d is not 0, 1 or 2", int(_marbleVariant));
    }
    return wxString();
}

wxString FieldSettings::GetReadableFootballPosition(const VECTOR3& position, wxString& depthText,
                                                    bool shortNames) const {
    const GlobalSettings* settings = GlobalSettings::Instance();
    auto name = [&](int index) { return settings->GetShownGridName(index, shortNames); };

    const double x = position[0];
    const wxString side = x > 0   ? name(GlobalSettings::kStageLeft)
                          : x < 0 ? name(GlobalSettings::kStageRight)
                                  : wxString();
    double whole = 0.0;
    // Yard lines lie 1.5 units, or 5 yards, apart. At x = 2.8 the quotient is 1.87, so the 5 yards
    // of the whole part become 10 and the point is inside that line; at 3.2 it is 2.13, outside
    // the same line.
    const double fraction = std::modf(std::fabs(x) / 1.5, &whole);
    int yards = static_cast<int>(whole) * 5;
    wxString word = name(GlobalSettings::kOutside);
    if (fraction > 0.5) {
        yards += 5;
        word = name(GlobalSettings::kInside);
    }
    const double widthQuarter = _widthDivisions == 0 ? 0.0 : _widthMajorDistance / (_widthDivisions * 10.0) / 4.0;
    // One yard is 0.3 units. The distance may be negative here, as prv_QuarterSteps uses only its
    // size and the word carries the direction.
    const double widthSteps = prv_QuarterSteps(std::fabs(x) - yards * 0.3, widthQuarter);
    wxString widthText =
        widthSteps == 0.0 ? wxGetTranslation("On") + " " : wxString::Format("%4.2f ", widthSteps) + word + " ";
    // Yards were counted from the centre, but the lines are numbered towards it, so 10 yards out
    // is the 40.
    widthText << (50 - yards) << " " << side;

    const double y = position[1];
    // The centre line counts as the back half, whereas x = 0 above gets no side name.
    const bool back = y >= 0;
    // The halfway point between hash and sideline decides which one is the reference. For the
    // college field it is (8 - 2) / 2 + 2 = 5, so y = 4 is measured from the back hash and y = 6
    // from the back sideline.
    const double mid = (_halfDepth - _hashOffset) / 2.0 + _hashOffset;
    double reference = 0.0;
    wxString referenceName;
    if (std::fabs(y) < mid) {
        reference = back ? _hashOffset : -_hashOffset;
        referenceName = name(back ? GlobalSettings::kBackHash : GlobalSettings::kFrontHash);
        const bool inside = std::fabs(y) < _hashOffset;
        // In front means towards negative y on both halves, so being inside the hash has the
        // opposite meaning at the front. y = 4 is outside the back hash and thus behind it; y = -1
        // is inside the front hash and also behind it.
        word = name(back == inside ? GlobalSettings::kInFront : GlobalSettings::kBehind);
    } else {
        reference = back ? _halfDepth : -_halfDepth;
        referenceName = name(back ? GlobalSettings::kBackSideline : GlobalSettings::kFrontSideline);
        const bool inside = std::fabs(y) < _halfDepth;
        word = name(back == inside ? GlobalSettings::kInFront : GlobalSettings::kBehind);
    }
    const double depthQuarter = _depthDivisions == 0 ? 0.0 : _depthMajorDistance / (_depthDivisions * 10.0) / 4.0;
    const double depthSteps = prv_QuarterSteps(reference - y, depthQuarter);
    depthText = depthSteps == 0.0 ? wxString("On ") : wxString::Format("%4.2f ", depthSteps) + word + " ";
    depthText << referenceName;
    return widthText;
}

std::string FieldSettings::prv_ColourText(const wxColour& colour) {
    cdz::misc::EnsureColourNames();
    // CSS syntax keeps the alpha of a colour that is not opaque, and wxColour::Set in
    // prv_ReadColour understands the same form.
    return cdz::archive::ToArchiveText(colour.GetAsString(wxC2S_CSS_SYNTAX));
}

void FieldSettings::prv_ReadColour(const std::string& text, wxColour& colour) {
    cdz::archive::CheckArchiveText(text);
    cdz::misc::EnsureColourNames();
    wxColour read;
    // Parsing goes into a temporary, so text that is no colour costs only a warning and the
    // caller's colour stays.
    if (read.Set(cdz::archive::FromArchiveText(text))) {
        colour = read;
    } else {
        wxLogWarning("FieldSettings::load keeps a colour: '%s' is not one", cdz::archive::FromArchiveText(text));
    }
}

void FieldSettings::prv_AfterLoad(int previousFieldType) {
    FieldView& view = FieldView::Get();
    // Compared by address, so loading another object, even one with equal contents, does not
    // disturb the field view.
    if (&view.GetFieldSettings() == this) {
        view.OnFieldSettingsLoaded(previousFieldType);
    }
}
